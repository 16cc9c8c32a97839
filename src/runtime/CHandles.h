#pragma once
#include <memory>

// Owning handles of the C libraries' objects. The C headers stay out: the library types are
// declared here as the libraries declare them, and one deleter (defined in CHandles.cpp) frees
// each kind. Public headers include this instead of a C library header.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;
typedef struct _RsvgHandle RsvgHandle;
typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct Mix_Chunk;

namespace runtime {

struct CDeleter {
  void operator()(_cairo* p) const noexcept;
  void operator()(_cairo_surface* p) const noexcept;
  void operator()(_cairo_pattern* p) const noexcept;
  void operator()(_RsvgHandle* p) const noexcept;
  void operator()(SDL_Surface* p) const noexcept;
  void operator()(SDL_Window* p) const noexcept;
  void operator()(SDL_Renderer* p) const noexcept;
  void operator()(SDL_Texture* p) const noexcept;
  void operator()(_TTF_Font* p) const noexcept;
  void operator()(Mix_Chunk* p) const noexcept;
};

template <class T>
using CHandle = std::unique_ptr<T, CDeleter>;

using CairoContext = CHandle<_cairo>;
using CairoSurface = CHandle<_cairo_surface>;
using CairoPattern = CHandle<_cairo_pattern>;
using SvgHandle = CHandle<_RsvgHandle>;
using SdlSurface = CHandle<SDL_Surface>;
using SdlWindow = CHandle<SDL_Window>;
using SdlRenderer = CHandle<SDL_Renderer>;
using SdlTexture = CHandle<SDL_Texture>;
using TtfFont = CHandle<_TTF_Font>;
using MixChunk = CHandle<Mix_Chunk>;

}  // namespace runtime
