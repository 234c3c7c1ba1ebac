#include "tools/render.h"

#include <optional>
#include <vector>

#include "app/dialog_metrics.h"
#include "app/showcase.h"
#include "platform/dc.h"
#include "platform/surface.h"
#include "tools/pending_file.h"
#include "tools/png_file.h"

namespace {

// The dialog's client area as it opens on a screen of the standard 96 dots
// per inch: there is no screen to ask.
CanvasSize ShowcaseClientSize() {
    const SIZE client = DialogClientSize(96);
    return CanvasSize{client.cx, client.cy};
}

// Writes the operations recorded so far to the trace and forgets them, so a
// long script never holds more than one call's operations.
class TraceSink {
public:
    explicit TraceSink(PendingFile* file) : file_(file) {}
    std::vector<DcOp>* Ops() { return file_ != nullptr ? &ops_ : nullptr; }

    void Flush() {
        if (file_ == nullptr) return;
        for (const DcOp& op : ops_) {
            std::fputs(FormatDcOp(op).c_str(), file_->Stream());
            std::fputc('\n', file_->Stream());
        }
        ops_.clear();
    }

private:
    PendingFile* file_;
    std::vector<DcOp> ops_;
};

void Paint(const RenderRequest& request, const std::vector<ScriptCall>& calls, CDC* dc,
           TraceSink* trace) {
    dc->SetRecorder(trace->Ops());
    if (request.source == RenderSource::Showcase) {
        PaintShowcase(dc, RECT{0, 0, request.size.width, request.size.height});
        trace->Flush();
        return;
    }
    for (const ScriptCall& call : calls) {
        call.Draw(dc);
        trace->Flush();
    }
}

}  // namespace

RenderDefaults DefaultRenderSettings() {
    return RenderDefaults{ShowcaseClientSize(), CanvasSize{256, 256}, kDialogBackground};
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
    TraceSink trace(traceFile ? &*traceFile : nullptr);

    // The clearing is the platform's erase, not part of the painting: it
    // goes straight to the surface, unrecorded.
    Surface surface(request.size.width, request.size.height, request.background);
    CDC dc(&surface);
    if (request.updateRect) dc.LimitToUpdateRect(*request.updateRect);
    Paint(request, calls, &dc, &trace);

    std::string problem;
    if (!WritePng(png.Stream(), surface, &problem)) png.Fail(problem);
    png.Close();
    if (traceFile) traceFile->Close();
    png.Publish();
    if (traceFile) traceFile->Publish();
}
