// A program that takes Vemora in beside another library's header, before or
// after it: CONSUMER_<LIBRARY> names the library (GLIB, XLIB, SDL, CAIRO or
// WINDOWS) and CONSUMER_VEMORA_FIRST whether <vemora/vemora.h> comes first.
// Several of Vemora's names are macros or functions of these libraries too
// (TRUE, None, Status, RGB, RECT, CreatePen, ...). Both sides must keep their
// meaning: the program uses the other library's own colliding names, then
// paints the showcase through vemora:: names only and prints its size and
// the Adler-32 checksum of its red, green and blue bytes, row by row, as
// examples/showcase_checksum does.
#if CONSUMER_VEMORA_FIRST
#include <vemora/vemora.h>
#endif

#if defined(CONSUMER_GLIB)
#include <glib.h>
#elif defined(CONSUMER_XLIB)
#include <X11/Xlib.h>
#elif defined(CONSUMER_SDL)
#include <SDL2/SDL.h>
#elif defined(CONSUMER_CAIRO)
#include <cairo.h>
#elif defined(CONSUMER_WINDOWS)
#include <windows.h>
#else
#error "name the other library: CONSUMER_GLIB, CONSUMER_XLIB, CONSUMER_SDL, CONSUMER_CAIRO or CONSUMER_WINDOWS"
#endif

#if !CONSUMER_VEMORA_FIRST
#include <vemora/vemora.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The other library's names that Vemora shares, used as that library means
// them. Returns false, after saying why, when one does not work.
bool UseOtherLibrary() {
#if defined(CONSUMER_GLIB)
    static_assert(TRUE == 1 && FALSE == 0, "glib's TRUE and FALSE");
    const gboolean yes = TRUE;
    gchar* text = g_strdup_printf("%d %d", yes, MAX(2, 3));
    const bool ok = std::strcmp(text, "1 3") == 0;
    g_free(text);
    if (!ok) std::fprintf(stderr, "glib's TRUE or MAX changed meaning\n");
    return ok;
#elif defined(CONSUMER_XLIB)
    static_assert(None == 0L && True == 1 && False == 0, "Xlib's None, True and False");
    const Status status = XInitThreads();
    const Bool threads = status != 0 ? True : False;
    if (threads != True) std::fprintf(stderr, "XInitThreads failed\n");
    return threads == True;
#elif defined(CONSUMER_SDL)
    SDL_version version;
    SDL_GetVersion(&version);
    const SDL_bool major_two = version.major == 2 ? SDL_TRUE : SDL_FALSE;
    if (major_two != SDL_TRUE) std::fprintf(stderr, "SDL is not version 2\n");
    return major_two == SDL_TRUE;
#elif defined(CONSUMER_CAIRO)
    return cairo_version() >= CAIRO_VERSION_ENCODE(1, 0, 0);
#elif defined(CONSUMER_WINDOWS)
    // The platform's own RECT, RGB, CreatePen and DeleteObject, and Vemora's
    // RGB beside them (parenthesised, the macro does not expand).
    static_assert(TRUE == 1 && FALSE == 0, "the platform's TRUE and FALSE");
    ::RECT a, b, both;
    SetRect(&a, 0, 0, 10, 10);
    SetRect(&b, 5, 5, 20, 20);
    const BOOL overlap = IntersectRect(&both, &a, &b);
    const COLORREF colour = RGB(10, 20, 30);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    const bool ok = overlap == TRUE && both.left == 5 && both.right == 10 && pen != nullptr &&
                    DeleteObject(pen) != FALSE && colour == (vemora::RGB)(10, 20, 30);
    if (!ok) std::fprintf(stderr, "the platform's RECT, RGB or pens changed meaning\n");
    return ok;
#endif
}

}  // namespace

int main() {
    if (!UseOtherLibrary()) return 1;

    const vemora::ShowcaseSize size = vemora::ShowcaseClientSize();
    vemora::Surface surface(size.width, size.height, vemora::kDialogBackground);
    vemora::CDC dc(&surface);
    vemora::PaintShowcase(&dc, vemora::RECT{0, 0, size.width, size.height});

    std::uint32_t a = 1, b = 0;
    const auto add = [&](unsigned channel) {
        a = (a + channel) % 65521;
        b = (b + a) % 65521;
    };
#if defined(CONSUMER_CAIRO)
    // The picture goes through cairo: an RGB24 image surface holds it, and
    // the checksum is taken from cairo's copy.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return 1;
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const auto& pixels = surface.Pixels();
    for (int y = 0; y < size.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < size.width; ++x) {
            const vemora::COLORREF pixel = pixels[static_cast<std::size_t>(y) * size.width + x];
            row[x] = ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
        }
    }
    cairo_surface_mark_dirty(image);
    for (int y = 0; y < size.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < size.width; ++x) {
            add((row[x] >> 16) & 0xFFu);
            add((row[x] >> 8) & 0xFFu);
            add(row[x] & 0xFFu);
        }
    }
    cairo_surface_destroy(image);
#else
    for (const vemora::COLORREF pixel : surface.Pixels()) {
        add(pixel & 0xFFu);
        add((pixel >> 8) & 0xFFu);
        add((pixel >> 16) & 0xFFu);
    }
#endif
    std::printf("Vemora %s: showcase %dx%d, checksum %08x\n", VEMORA_VERSION_STRING, size.width,
                size.height, static_cast<unsigned>((b << 16) | a));
    return 0;
}
