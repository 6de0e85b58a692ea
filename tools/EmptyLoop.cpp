// The least a window can cost: a 540 × 960 window that clears and presents at
// 30 frames a second, paced as the game's window loop paces itself. It is the
// yardstick tools/frame-cost sets the game's screens against.
//
//   EmptyLoop FRAMES
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

double Since(Uint64 t) { return double(SDL_GetPerformanceCounter() - t) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 600;
  if (frames <= 0) {
    std::fprintf(stderr, "usage: %s FRAMES\n", argv[0]);
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "EmptyLoop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("EmptyLoop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // The same renderer the game asks for, so both draw through the same driver.
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "EmptyLoop: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) std::printf("renderer %s\n", info.name);
  bool quit = false;
  for (long i = 0; i < frames && !quit; ++i) {
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e)) quit |= e.type == SDL_QUIT;
    SDL_SetRenderDrawColor(renderer, 30, 26, 51, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const double rest = 1.0 / 30.0 - Since(start);
    if (rest > 0) SDL_Delay(Uint32(rest * 1000.0));
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
