// Pictures drawn by code for particles and flashes: white shapes with soft
// edges, tinted by whoever draws them. Each is made once and shared.
#pragma once

#include <memory>

namespace ph {

class Texture;

// A round dot fading to nothing at its rim.
const std::shared_ptr<Texture>& SoftDotTexture();
// A chunky five-pointed star with rounded-looking, anti-aliased edges and a
// faint glow.
const std::shared_ptr<Texture>& StarTexture();
// A four-pointed twinkle: two thin crossing rays and a bright core.
const std::shared_ptr<Texture>& SparkleTexture();

}  // namespace ph
