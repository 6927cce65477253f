#pragma once
#include <memory>

#include "engine/ui/Draw.h"

// The game's generated pictures: its icons and the rounded shapes of its panels and buttons.
namespace pm::game::uikit {

// Pictures are drawn at two thirds of the 1920x1080 reference size: sharp on a 1280x720 phone, light
// in memory.
inline constexpr float kArtScale = 2.0f / 3.0f;

// White pictures on transparent pixels, tinted by the image colour.
enum class Icon {
    Play, Garage, Gear, Star, Cross, Back, Lock, Shield, Exit,
    SoundOn, SoundOff, MusicOn, MusicOff, VibrationOn, VibrationOff,
    Spinner, Bike, Snowflake, Check,
};

// Made once per icon and size, and shared.
std::shared_ptr<const ui::Bitmap> IconBitmap(Icon icon, int size = 128);
ui::Sprite IconSprite(Icon icon);
ui::Sprite SpriteOf(std::shared_ptr<const ui::Bitmap> bitmap);
// A rounded rectangle for an image of any size, its corner `radius` and `rim` in texels of the art.
ui::Sprite RoundedPanelSprite(float radius, float rim);

}  // namespace pm::game::uikit
