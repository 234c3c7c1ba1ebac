// Paints the Vemora showcase on a surface of the dialog's size and prints
// the size and an Adler-32 checksum of the pixels' red, green and blue
// bytes, row by row: the same on every machine.
#include <cstdint>
#include <cstdio>

#include <vemora/vemora.h>

int main() {
    const vemora::ShowcaseSize size = vemora::ShowcaseClientSize();
    vemora::Surface surface(size.width, size.height, vemora::kDialogBackground);
    vemora::CDC dc(&surface);
    vemora::PaintShowcase(&dc, vemora::RECT{0, 0, size.width, size.height});

    std::uint32_t a = 1, b = 0;
    for (const vemora::COLORREF pixel : surface.Pixels()) {
        for (const unsigned channel : {pixel & 0xFFu, (pixel >> 8) & 0xFFu, (pixel >> 16) & 0xFFu}) {
            a = (a + channel) % 65521;
            b = (b + a) % 65521;
        }
    }
    std::printf("Vemora %s: showcase %dx%d, checksum %08x\n", VEMORA_VERSION_STRING, size.width,
                size.height, static_cast<unsigned>((b << 16) | a));
    return 0;
}
