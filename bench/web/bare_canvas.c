/* The smallest WebAssembly page program that shows a frame the way the game does: a 640x480
   RGBA picture filled in the module's memory and put into the page's canvas. The browser
   game's bytes and its time to the first drawn menu are measured against it. */
#include <emscripten.h>
#include <stdint.h>
#include <stdlib.h>

enum { kWidth = 640, kHeight = 480 };

EM_JS(void, DrawFrame, (const uint32_t* pixels, int width, int height), {
  const canvas = document.querySelector('#screen');
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
  canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
  document.body.dataset.state = 'drawn';
})

int main(void) {
  uint32_t* pixels = malloc(sizeof(uint32_t) * kWidth * kHeight);
  if (pixels == NULL) return 1;
  /* 0x5555FF, the menu's background, as canvas bytes R, G, B, A. */
  for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = 0xFFFF5555u;
  DrawFrame(pixels, kWidth, kHeight);
  free(pixels);
  return 0;
}
