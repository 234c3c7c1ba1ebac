#include "render.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "vemora/showcase/showcase.h"
#include "vemora/raster/bands.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/surface.h"
#ifdef _WIN32
#include "vemora/raster/gdi_device.h"
#endif
#include "pending_file.h"
#include "render_error.h"
#include "png_file.h"

namespace vemora {

RenderDefaults DefaultRenderSettings() {
    // The dialog's client area as it opens on a screen of the standard 96 dots
    // per inch: there is no screen to ask.
    const ShowcaseSize client = ShowcaseClientSize();
    return RenderDefaults{CanvasSize{client.width, client.height}, CanvasSize{256, 256}, kDialogBackground};
}

void PaintRequest(const RenderRequest& request, const std::vector<ScriptCall>& calls, CDC* dc) {
    if (request.updateRect) dc->LimitToUpdateRect(*request.updateRect);
    if (request.source == RenderSource::Showcase) {
        PaintShowcase(dc, RECT{0, 0, request.size.width, request.size.height});
        return;
    }
    for (const ScriptCall& call : calls) call.Draw(dc);
}

void Render(const RenderRequest& request, std::span<const Routine> routines) {
    std::vector<ScriptCall> calls;
    if (request.source == RenderSource::Script)
        calls = ParseScript(ReadScriptText(request.scriptPath),
                            ScriptSourceName(request.scriptPath), routines);

    // Both outputs are opened before painting so an unwritable path fails
    // at once, and published only once both are complete.
    PendingFile png(request.outputPath);
    std::optional<PendingFile> traceFile;
    if (request.tracePath) traceFile.emplace(*request.tracePath);

    // The clearing is the platform's erase, not part of the painting: it
    // goes straight to the surface, unrecorded.
    Surface surface(request.size.width, request.size.height, request.background);
    const auto paint = [&](CDC& dc) {
        if (traceFile) {
            // Each operation goes to the file as it happens, so a trace of any
            // length needs no memory of its own.
            std::FILE* out = traceFile->Stream();
            dc.SetRecorder([out](const DcOp& op) {
                std::fputs(FormatDcOp(op).c_str(), out);
                std::fputc('\n', out);
            });
        }
        PaintRequest(request, calls, &dc);
    };
    if (request.backend == RenderBackend::Gdi) {
#ifdef _WIN32
        // The same cleared canvas, painted by GDI on a DIB section.
        DibSection dib(surface.Width(), surface.Height());
        if (!dib.Valid()) throw RenderError("cannot make a DIB section of that size");
        dib.CopyFrom(surface);
        {
            CDC dc(std::make_unique<GdiDevice>(dib.GetHdc()));
            paint(dc);
        }
        surface = dib.ToSurface();
#else
        throw RenderError("--backend gdi needs the Windows build: this one has no GDI");
#endif
    } else if (traceFile) {
        // A trace is the operations of one paint in order: one context paints.
        CDC dc(&surface);
        paint(dc);
    } else {
        PaintInBands(surface, request.updateRect.value_or(RECT{0, 0, surface.Width(), surface.Height()}),
                     request.threads, paint);
    }

    std::string problem;
    if (!WritePng(png.Stream(), surface, &problem, request.threads)) png.Fail(problem);
    png.Close();
    if (traceFile) traceFile->Close();
    png.Publish();
    if (traceFile) traceFile->Publish();
}

}  // namespace vemora
