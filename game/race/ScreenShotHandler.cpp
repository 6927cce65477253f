/*
 * Photographs the main camera's view, puts it in a UI image and then reveals a canvas, with a
 * vibration and a sound where the settings allow. TakeScreeShot starts PhotoRoutine, which gets
 * the picture from GettingScreenShot and has BitmapOf turn it into the UI's row order. `Static`
 * points to the handler whose scene start ran last, until that handler is destroyed.
 */
#include "game/race/ScreenShotHandler.h"

#include <cstring>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "engine/net/Picture.h"
#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/SoundController.h"
#include "packages/haptics/HapticsService.h"

namespace pm::game {

ScreenShotHandler* ScreenShotHandler::Static = nullptr;

ScreenShotHandler::~ScreenShotHandler() {
    // Another handler may have taken over `Static` before this one dies; its pointer must survive.
    if (Static == this) Static = nullptr;
}

void ScreenShotHandler::OnSceneStart() { Static = this; }

void ScreenShotHandler::TakeScreeShot() { StartRoutine(PhotoRoutine()); }

namespace {

// UI bitmaps keep the bottom row first; textures keep the top row first.
std::shared_ptr<ui::Bitmap> BitmapOf(const Texture& texture) {
    auto bitmap = std::make_shared<ui::Bitmap>();
    bitmap->width = texture.Width();
    bitmap->height = texture.Height();
    const std::vector<uint8_t>& pixels = texture.Pixels();
    bitmap->rgba.resize(pixels.size());
    const size_t row = static_cast<size_t>(texture.Width()) * 4;
    // Copies whole rows in reverse order: with a height of 4, row 0 lands in row 3 and row 3 in
    // row 0.
    for (int y = 0; y < texture.Height(); ++y)
        std::memcpy(&bitmap->rgba[(texture.Height() - 1 - y) * row], &pixels[y * row], row);
    return bitmap;
}

}  // namespace

std::shared_ptr<Texture> ScreenShotHandler::GettingScreenShot() {
    Camera* camera = Camera::Main(GetEngine());
    if (!camera) {
        Log::Error(fmt::format("ScreenShotHandler on \"{}\": no main camera to take the photo with", GetObject().Name()));
        return nullptr;
    }
    // Both are made together here and let go at the end, so each photo gets a texture of its own
    // and a later one cannot overwrite it.
    if (!renderTexture) {
        rect = {{0, 0}, {static_cast<float>(captureWidth), static_cast<float>(captureHeight)}};
        renderTexture = std::make_shared<RenderTexture>(captureWidth, captureHeight, true, 1, "Result photo target");
        screenShot = std::make_shared<Texture>(captureWidth, captureHeight, "Result photo");
    }

    // The camera's own target is kept and put back after the read; otherwise the camera would go
    // on drawing into the photo.
    const std::shared_ptr<RenderTexture> screenTarget = camera->targetTexture;
    camera->targetTexture = renderTexture;
    camera->Render();
    // The null renderer draws nothing: the photo then stays black, and a black picture needs no trip
    // through PNG (a headless race pays for none).
    RenderDevice* device = GetEngine().Service<RenderSystem>()->Device();
    if (device) device->ReadPixelsInto(renderTexture.get(), *screenShot);
    camera->targetTexture = screenTarget;

    // The photo is opaque RGB: whatever alpha the scene left in the target is dropped.
    std::vector<uint8_t> pixels = screenShot->Pixels();
    // Four bytes a pixel, alpha last: indices 3, 7, 11 and so on.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    screenShot->SetPixels(std::move(pixels));

    // Through PNG and back, as a picture the UI can hold.
    if (device) {
        const std::vector<uint8_t> png = EncodePng(*screenShot);
        PictureLimits limits;
        // The limits are exactly this photo's dimensions and PNG size, so they leave it just
        // enough room.
        limits.maxWidth = captureWidth;
        limits.maxHeight = captureHeight;
        limits.maxBytes = png.size();
        DecodedPicture decoded = DecodePicture(std::span<const uint8_t>(png), limits);
        if (decoded)
            screenShot->SetPixels(std::move(decoded.picture->rgba));
        else
            Log::Error(fmt::format("The result photo did not decode from its own PNG ({}); it keeps the pixels read", decoded.error));
    }
    screenShot->Apply();

    std::shared_ptr<Texture> photo = std::move(screenShot);
    renderTexture.reset();
    screenShot.reset();
    return photo;
}

// The photo is taken 0.5 s after the call, the canvas shows at about 1 s and the sound plays at
// about 1.4 s.
Routine ScreenShotHandler::PhotoRoutine() {
    co_await Wait(0.5);
    photoTexture = GettingScreenShot();
    // Without a main camera there is no photo: the image keeps its old sprite, but the canvas and
    // the sound still follow.
    if (photoTexture) {
        temp = ui::Sprite{BitmapOf(*photoTexture), {{0, 0}, {1, 1}}, glm::vec4(0.0f), 100.0f};
        if (ssImage) ssImage->sprite = temp;
    }
    co_await Wait(0.5);
    GameManager& gm = GameManager::Instance();
    if (gm.isVibrate) GetEngine().Service<haptics::HapticsService>()->MediumImpact();
    if (ssCanvas) ssCanvas->SetActive(true);
    co_await Wait(0.4);
    if (gm.isSound && SoundController::Static && SoundController::Static->screenshot)
        SoundController::Static->screenshot->Play();
}

}  // namespace pm::game
