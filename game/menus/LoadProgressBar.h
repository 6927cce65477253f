#pragma once
#include <functional>
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class AsyncOperation;
namespace ui {
class Image;
}
}  // namespace pm

namespace pm::game {

// Shows the progress of the load running behind a loading panel as the fill of its bar.
class LoadProgressBar : public Behaviour {
public:
    // Set in the scene.
    Ref<ui::Image> fill;
    // The load to follow (the scene controller's `bar`); empty until one starts.
    std::function<std::shared_ptr<AsyncOperation>()> load;

protected:
    void OnEnabled() override;
    void LateUpdate() override;
};

}  // namespace pm::game
