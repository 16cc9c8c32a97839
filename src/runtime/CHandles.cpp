/*
 * Frees each C object with its own library's call, chosen by pointer type, when a CHandle lets go
 * of it. unique_ptr does not call the deleter for null, so empty handles cost nothing here.
 */
#include "runtime/CHandles.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

namespace runtime {

// Cairo objects are reference counted: this drops the handle's one reference, and other holders
// keep theirs.
void CDeleter::operator()(_cairo* p) const noexcept { cairo_destroy(p); }
void CDeleter::operator()(_cairo_surface* p) const noexcept { cairo_surface_destroy(p); }
void CDeleter::operator()(_cairo_pattern* p) const noexcept { cairo_pattern_destroy(p); }
void CDeleter::operator()(_RsvgHandle* p) const noexcept { g_object_unref(p); }
void CDeleter::operator()(SDL_Surface* p) const noexcept { SDL_FreeSurface(p); }
void CDeleter::operator()(SDL_Window* p) const noexcept { SDL_DestroyWindow(p); }
void CDeleter::operator()(SDL_Renderer* p) const noexcept { SDL_DestroyRenderer(p); }
void CDeleter::operator()(SDL_Texture* p) const noexcept { SDL_DestroyTexture(p); }
void CDeleter::operator()(_TTF_Font* p) const noexcept { TTF_CloseFont(p); }
void CDeleter::operator()(Mix_Chunk* p) const noexcept { Mix_FreeChunk(p); }

}  // namespace runtime
