// Paints the Vemora showcase on a surface of the dialog's size and prints
// the size and an Adler-32 checksum of the pixels' red, green and blue
// bytes, row by row: the same on every machine.
#include <cstdint>
#include <cstdio>

#include <vemora/vemora.h>

int main() {
    const ShowcaseSize size = ShowcaseClientSize();
    Surface surface(size.width, size.height, kDialogBackground);
    CDC dc(&surface);
    PaintShowcase(&dc, RECT{0, 0, size.width, size.height});

    std::uint32_t a = 1, b = 0;
    for (const COLORREF pixel : surface.Pixels()) {
        for (const BYTE channel : {GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)}) {
            a = (a + channel) % 65521;
            b = (b + a) % 65521;
        }
    }
    std::printf("Vemora %s: showcase %dx%d, checksum %08x\n", VEMORA_VERSION_STRING, size.width,
                size.height, static_cast<unsigned>((b << 16) | a));
    return 0;
}
