#pragma once
#include <cstdint>
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/ui/Draw.h"

namespace pm {
class Object;
class RenderTexture;
class Texture;
namespace ui {
class Image;
}
}  // namespace pm

namespace pm::game {

// The photo of a won race: the race camera's picture, shown on the result screen.
class ScreenShotHandler : public Behaviour {
public:
    ~ScreenShotHandler() override;
    static ScreenShotHandler* Static;

    Ref<Object> ssCanvas;  // set in the scene
    Ref<ui::Image> ssImage;
    std::int32_t captureWidth = 1600;
    std::int32_t captureHeight = 960;

    ui::Rect rect;                                // the capture area, set by each capture
    std::shared_ptr<RenderTexture> renderTexture;  // alive during one capture only
    std::shared_ptr<Texture> screenShot;          // the capture being made
    std::shared_ptr<Texture> photoTexture;        // the last photo taken
    ui::Sprite temp;                              // the sprite made from the last photo

    void TakeScreeShot();
    std::shared_ptr<Texture> GettingScreenShot();

protected:
    void OnSceneStart() override;

private:
    Routine PhotoRoutine();
};

}  // namespace pm::game
