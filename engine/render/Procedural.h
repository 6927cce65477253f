#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace pm {

// Textures drawn in code: the game ships no picture files.

// From `top` (first row) to `bottom` (last row); `horizontal` runs left to right instead.
std::shared_ptr<Texture> LinearGradientTexture(int width, int height, glm::vec4 top, glm::vec4 bottom, bool horizontal = false);
// `inner` at the centre to `outer` at the edge of the inscribed circle and beyond, smoothly.
std::shared_ptr<Texture> RadialGradientTexture(int size, glm::vec4 inner, glm::vec4 outer);
// Tileable value noise of `octaves` layers between `dark` and `light`; the same seed, the same picture.
std::shared_ptr<Texture> NoiseTexture(int size, int cells, int octaves, glm::vec4 dark, glm::vec4 light, uint32_t seed);
// A filled rectangle with rounded corners and an optional border, anti-aliased; transparent outside.
std::shared_ptr<Texture> RoundedPanelTexture(int width, int height, float radius, glm::vec4 fill,
                                             float borderWidth = 0.0f, glm::vec4 border = glm::vec4(0.0f));
// Two colours in squares of `cell` pixels (tracks, start lines, debug).
std::shared_ptr<Texture> CheckerTexture(int size, int cell, glm::vec4 a, glm::vec4 b);

enum class Icon { Play, Pause, Close, Check, Lock, Star, Coin, Arrow, Gear, Sound, Home, Retry };
// A white icon on transparent pixels (tinted by the drawing colour), anti-aliased.
std::shared_ptr<Texture> IconTexture(Icon icon, int size);
Sprite IconSprite(Icon icon, int size, float pixelsPerUnit = 100.0f);
std::string IconName(Icon icon);

}  // namespace pm
