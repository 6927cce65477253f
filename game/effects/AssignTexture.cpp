/*
 * Dresses the bike and its rider in randomly picked materials. The two halves are independent:
 * each checks its own scene settings, and a failure in one is logged while the other still runs.
 * Both check everything before changing a material, so a rejected half keeps its whole old look.
 */
#include "game/effects/AssignTexture.h"

#include <fmt/format.h>

#include "engine/object/Object.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "game/effects/EffectRandom.h"

namespace pm::game {

void AssignTexture::OnCreated() {
    PaintBike();
    DressRider();
}

void AssignTexture::PaintBike() {
    const std::string& name = GetObject().Name();
    if (bikeMaterials.empty())
        return Log::Error(fmt::format("AssignTexture on \"{}\" has no bikeMaterials; the bike keeps its paint", name));
    // Slot 2 is written below, so the rear needs 3 slots or more; with 2 the index would run past
    // the end.
    if (!rear || rear->SharedMaterials().size() <= kRearPaintSlot)
        return Log::Error(fmt::format("AssignTexture on \"{}\" needs a rear with at least {} material slots; the bike "
                                      "keeps its paint",
                                      name, kRearPaintSlot + 1));
    // RandomIndex needs a count of at least 1, which the empty check above ensures.
    const auto& paint = bikeMaterials[static_cast<size_t>(RandomIndex(static_cast<int>(bikeMaterials.size())))];
    for (const Ref<MeshRenderer>& part : bikeObjects)
        if (part) part->SetSharedMaterial(paint);
    // Edits a copy of the whole slot list and sets it back, so the rear's other slots keep their
    // materials.
    auto slots = rear->SharedMaterials();
    slots[kRearPaintSlot] = paint;
    rear->SetSharedMaterials(std::move(slots));
}

void AssignTexture::DressRider() {
    const std::string& name = GetObject().Name();
    // One index serves both lists, so helmets may outnumber suits but not the reverse. With 3
    // suits and 5 helmets the pick is 0 to 2, and the last two helmets are never worn.
    if (bikermaterials.empty() || helmatMaterials.size() < bikermaterials.size())
        return Log::Error(fmt::format("AssignTexture on \"{}\" needs rider suits (bikermaterials, {}) and at least as "
                                      "many helmets (helmatMaterials, {}); the rider keeps the kit",
                                      name, bikermaterials.size(), helmatMaterials.size()));
    if (!biker || biker->SharedMaterials().size() <= kSuitSlot)
        return Log::Error(fmt::format("AssignTexture on \"{}\" needs a biker with at least {} material slots; the rider "
                                      "keeps the kit",
                                      name, kSuitSlot + 1));
    // Drawn once, so that the helmet and the suit match.
    const size_t kit = static_cast<size_t>(RandomIndex(static_cast<int>(bikermaterials.size())));
    auto slots = biker->SharedMaterials();
    slots[kHelmetSlot] = helmatMaterials[kit];
    slots[kSuitSlot] = bikermaterials[kit];
    biker->SetSharedMaterials(std::move(slots));
}

}  // namespace pm::game
