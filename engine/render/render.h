// engine/render: drawing the game. Owns the renderer (OpenGL 3.3 core or
// OpenGL ES 3.0 through libepoxy, present only when the app has a GL
// context), meshes and the primitive mesh builder, materials with named
// properties and the shader library, textures and images (PNG in and out),
// the orthographic camera with its screen/world/ray mapping, the directional
// light with soft shadows and the scene's ambient light, mesh renderers
// batched into instanced draws, sprites, atlases and flip-book animation,
// particle effects, fonts (FreeType glyphs as distance fields on atlas pages,
// found through fontconfig), world text and the 2D overlay draw list, the
// screen's size, and screenshots. Everything but Renderer works headless.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialProperty.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSettings.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/QuadVertex.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAnimation.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
