// PNG writing on Windows through the platform's Windows Imaging Component:
// the picture is encoded into memory, then written to the file.
#include "png_file.h"

#include <initguid.h>  // defines the WIC class and format GUIDs used here
#include <objbase.h>
#include <wincodec.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace vemora {

namespace {

// Releases a COM interface when it goes.
template <class T>
class ComPtr {
public:
    // Starts null and is filled through Out(), so after a failed creation the destructor finds
    // nothing to release.
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (p_ != nullptr) p_->Release();
    }
    // Does not release what the pointer already holds, so call it once, on an empty ComPtr.
    T** Out() { return &p_; }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }

private:
    T* p_ = nullptr;
};

// COM for this thread, for as long as the writer runs.
class ComScope {
public:
    ComScope() : hr_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        // Balances a successful CoInitializeEx only. S_FALSE, for a thread already in this mode,
        // counts as success and needs it too; RPC_E_CHANGED_MODE leaves nothing to undo.
        if (SUCCEEDED(hr_)) CoUninitialize();
    }
    // Already initialised in another mode is as good.
    bool Ok() const { return SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE; }

private:
    HRESULT hr_;
};

bool Fail(std::string* problem, const char* step, HRESULT hr) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (HRESULT 0x%08lX)", step, static_cast<unsigned long>(hr));
    *problem = buf;
    return false;
}

}  // namespace

bool WritePng(FILE* file, const Surface& surface, std::string* problem, int /*threads: one encodes*/) {
    // Declared before the interfaces so that it is destroyed after them: their Release calls must
    // come before CoUninitialize.
    ComScope com;
    if (!com.Ok()) return Fail(problem, "COM initialisation", E_FAIL);
    ComPtr<IWICImagingFactory> factory;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()));
    if (FAILED(hr)) return Fail(problem, "the imaging component", hr);
    ComPtr<IStream> stream;
    // TRUE makes the stream free its memory on its last Release, so nothing below frees the
    // handle.
    if (FAILED(hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.Out())))
        return Fail(problem, "a memory stream", hr);
    ComPtr<IWICBitmapEncoder> encoder;
    if (FAILED(hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())))
        return Fail(problem, "the PNG encoder", hr);
    if (FAILED(hr = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)))
        return Fail(problem, "the PNG encoder", hr);
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    if (FAILED(hr = encoder->CreateNewFrame(frame.Out(), options.Out())) ||
        FAILED(hr = frame->Initialize(options.Get())) ||
        FAILED(hr = frame->SetSize(static_cast<UINT>(surface.Width()), static_cast<UINT>(surface.Height()))))
        return Fail(problem, "the PNG frame", hr);
    // 8-bit RGB, as the file holds it; WIC orders the bytes blue first.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // SetPixelFormat may succeed yet put another format it supports in `format`. The loop below
    // lays out three bytes a pixel, so a substitute is refused; hr is then a success code, and
    // E_FAIL is reported in its place.
    if (FAILED(hr = frame->SetPixelFormat(&format)) || !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        return Fail(problem, "8-bit RGB pixels", FAILED(hr) ? hr : E_FAIL);
    // Rows are packed, without padding to four bytes, since WritePixels is told the stride: a
    // width of 5 gives 15 bytes.
    const UINT stride = static_cast<UINT>(surface.Width()) * 3;
    std::vector<BYTE> row(stride);
    for (int y = 0; y < surface.Height(); ++y) {
        const COLORREF* pixels = surface.Row(y);
        for (int x = 0; x < surface.Width(); ++x) {
            row[3 * x] = GetBValue(pixels[x]);
            row[3 * x + 1] = GetGValue(pixels[x]);
            row[3 * x + 2] = GetRValue(pixels[x]);
        }
        if (FAILED(hr = frame->WritePixels(1, stride, stride, row.data())))
            return Fail(problem, "writing the pixels", hr);
    }
    // The frame is committed before the encoder that holds it; only after both is the PNG in the
    // stream complete.
    if (FAILED(hr = frame->Commit()) || FAILED(hr = encoder->Commit()))
        return Fail(problem, "finishing the PNG", hr);

    STATSTG stat{};
    HGLOBAL memory = nullptr;
    if (FAILED(hr = stream->Stat(&stat, STATFLAG_NONAME)) || FAILED(hr = GetHGlobalFromStream(stream.Get(), &memory)))
        return Fail(problem, "the encoded PNG", hr);
    // The length comes from the stream, as the memory block may be larger than the data in it.
    const auto size = static_cast<std::size_t>(stat.cbSize.QuadPart);
    const void* bytes = GlobalLock(memory);
    if (bytes == nullptr) return Fail(problem, "the encoded PNG", E_FAIL);
    // Cleared so that a value left by an earlier call is not reported as the reason for this
    // write.
    errno = 0;
    const std::size_t written = std::fwrite(bytes, 1, size, file);
    GlobalUnlock(memory);
    // fwrite may only fill the FILE's buffer; flushing brings out an error such as a full disk
    // while it can still be reported.
    if (written != size || std::fflush(file) != 0) {
        *problem = errno != 0 ? std::strerror(errno) : "write error";
        return false;
    }
    return true;
}

}  // namespace vemora
