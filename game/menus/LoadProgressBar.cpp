/*
 * Empties the bar when the component is enabled, then copies the running load's progress into it
 * after each frame's update.
 */
#include "game/menus/LoadProgressBar.h"

#include "engine/object/AsyncOperation.h"
#include "engine/ui/Image.h"

namespace pm::game {

void LoadProgressBar::OnEnabled() {
    if (fill) fill->fillAmount = 0;
}

void LoadProgressBar::LateUpdate() {
    if (!fill || !load) return;
    if (std::shared_ptr<AsyncOperation> op = load()) fill->fillAmount = op->Progress();
}

}  // namespace pm::game
