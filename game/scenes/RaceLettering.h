#pragma once
#include <string>

#include <glm/glm.hpp>

namespace pm {
class Texture;
namespace ui {
class Font;
}
}  // namespace pm

namespace pm::game {

// Writes `word` into `texture` at `pixelSize`, centred, blended over what is there in `colour`
// (the texture's rows top-down). Call Apply on the texture afterwards.
void WriteWord(Texture& texture, const std::string& word, ui::Font& font, int pixelSize, glm::vec4 colour);

}  // namespace pm::game
