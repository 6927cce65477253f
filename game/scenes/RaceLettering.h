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

enum class WordAlign { Left, Centre, Right };

// Writes `word` into the box of `size` pixels at `topLeft` of `texture` (rows top-down) at
// `pixelSize`, centred on the box's middle line and aligned across it as `align` says, blended over
// what is there in `colour`; what falls outside the texture is left out. Call Apply on the texture
// afterwards when it is drawn.
void WriteWordIn(Texture& texture, const std::string& word, ui::Font& font, int pixelSize, glm::vec4 colour,
                 glm::ivec2 topLeft, glm::ivec2 size, WordAlign align);
// The same over the whole texture, centred.
void WriteWord(Texture& texture, const std::string& word, ui::Font& font, int pixelSize, glm::vec4 colour);

}  // namespace pm::game
