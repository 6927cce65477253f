/*
 * At scene start the stored level is applied, or one is chosen from memory when the once flag is 0
 * or the stored level lies outside the presets. Levels are set on the Application service and kept
 * through _PlayerPrefs.
 */
#include "game/core/QualitySetting.h"

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/core/_PlayerPrefs.h"

namespace pm::game {

int QualitySetting::LevelForMemory(int megabytes) {
    // Both bounds are inclusive: 3072 gives level 1, 3073 gives 3, 6145 gives 5.
    if (megabytes <= 3072) return 1;
    if (megabytes <= 6144) return 3;
    return 5;
}

Application& QualitySetting::App() const { return *GetEngine().Service<Application>(); }

void QualitySetting::ChooseFromMemory(Application& app) {
    _PlayerPrefs::SetQualityOnce(1);
    const int level = LevelForMemory(app.SystemMemoryMB());
    app.SetQualityLevel(level);
    _PlayerPrefs::SetQuality(level);
}

void QualitySetting::OnSceneStart() {
    Application& app = App();
    if (_PlayerPrefs::GetQualityOnce() == 0) return ChooseFromMemory(app);
    const int stored = _PlayerPrefs::GetQuality();
    if (stored >= 0 && stored < static_cast<int>(kQualityPresets.size())) {
        app.SetQualityLevel(stored);
        return;
    }
    // A damaged value would leave the game at whatever level it started with: choose again.
    Log::Error(fmt::format("QualitySetting: the stored \"Quality\" {} is not a quality level (0..{}); choosing again "
                           "from the device's memory",
                           stored, kQualityPresets.size() - 1));
    ChooseFromMemory(app);
}

void QualitySetting::SetQuality(int num) {
    // The application decides before anything is written, so a refused level leaves the earlier
    // stored choice in place.
    if (!App().SetQualityLevel(num)) return;
    _PlayerPrefs::SetQuality(num);
}

int QualitySetting::ReturnMemory() const {
    return App().SystemMemoryMB();
}

}  // namespace pm::game
