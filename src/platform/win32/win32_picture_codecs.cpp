// Pictures through the Windows Imaging Component: the system's decoders (and those an extension adds, such as
// WebP's) and its PNG and JPEG encoders. Each call makes its own factory, so any thread may call.
// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <objbase.h>
#include <ocidl.h>
#include <wincodec.h>
// clang-format on

#include <algorithm>
#include <climits>

#include "platform/picture_codecs.hpp"
#include "platform/win32/apartment.hpp"
#include "platform/win32/com_ptr.hpp"

namespace orivane::platform {
namespace {

using win32::com_error;
using win32::ComPtr;

const GUID& container_of(PictureFormat format) {
  switch (format) {
    case PictureFormat::png:
      return GUID_ContainerFormatPng;
    case PictureFormat::jpeg:
      return GUID_ContainerFormatJpeg;
    case PictureFormat::bmp:
      return GUID_ContainerFormatBmp;
    case PictureFormat::ico:
      return GUID_ContainerFormatIco;
    case PictureFormat::webp:
      break;
  }
  return GUID_ContainerFormatWebp;
}

core::Result<void> make_factory(ComPtr<IWICImagingFactory>& factory) {
  const HRESULT made = ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out()));
  if (FAILED(made)) return com_error(made, "imaging component");
  return core::ok();
}

bool is_one_of(const GUID& format, std::initializer_list<const GUID*> formats) {
  return std::any_of(formats.begin(), formats.end(), [&](const GUID* known) { return IsEqualGUID(format, *known); });
}

// The channels a frame stores, read from its pixel format (and for a palette, whether any entry is translucent).
PictureChannels channels_of(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame) {
  GUID format{};
  if (FAILED(frame.GetPixelFormat(&format))) return PictureChannels::rgba;
  if (is_one_of(format, {&GUID_WICPixelFormatBlackWhite, &GUID_WICPixelFormat2bppGray, &GUID_WICPixelFormat4bppGray,
                         &GUID_WICPixelFormat8bppGray, &GUID_WICPixelFormat16bppGray})) {
    return PictureChannels::gray;
  }
  if (is_one_of(format, {&GUID_WICPixelFormat32bppCMYK, &GUID_WICPixelFormat64bppCMYK})) return PictureChannels::cmyk;
  if (is_one_of(format,
                {&GUID_WICPixelFormat24bppBGR, &GUID_WICPixelFormat24bppRGB, &GUID_WICPixelFormat32bppBGR,
                 &GUID_WICPixelFormat48bppRGB, &GUID_WICPixelFormat16bppBGR555, &GUID_WICPixelFormat16bppBGR565})) {
    return PictureChannels::rgb;
  }
  if (is_one_of(format, {&GUID_WICPixelFormat1bppIndexed, &GUID_WICPixelFormat2bppIndexed,
                         &GUID_WICPixelFormat4bppIndexed, &GUID_WICPixelFormat8bppIndexed})) {
    ComPtr<IWICPalette> palette;
    BOOL translucent = FALSE;
    if (SUCCEEDED(factory.CreatePalette(palette.out())) && SUCCEEDED(frame.CopyPalette(palette.get())) &&
        SUCCEEDED(palette->HasAlpha(&translucent)) && !translucent) {
      return PictureChannels::rgb;
    }
  }
  return PictureChannels::rgba;
}

// An icon file holds one picture per size: the largest one is the one to show.
core::Result<UINT> largest_frame(IWICBitmapDecoder& decoder) {
  UINT count = 0;
  if (const HRESULT counted = decoder.GetFrameCount(&count); FAILED(counted)) return com_error(counted, "frames");
  UINT best = 0;
  std::uint64_t best_area = 0;
  for (UINT index = 0; index < count; ++index) {
    ComPtr<IWICBitmapFrameDecode> frame;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(decoder.GetFrame(index, frame.out())) || FAILED(frame->GetSize(&width, &height))) continue;
    const std::uint64_t area = static_cast<std::uint64_t>(width) * height;
    if (area > best_area) {
      best = index;
      best_area = area;
    }
  }
  return best;
}

// The frame's pixels converted to 8-bit BGRA, then reordered to RGBA in place.
core::Result<void> copy_rgba(IWICBitmapFrameDecode& frame, DecodedPicture& picture) {
  ComPtr<IWICBitmapSource> converted;
  if (const HRESULT made = ::WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, &frame, converted.out());
      FAILED(made)) {
    return com_error(made, "pixel conversion");
  }
  const std::uint64_t stride = static_cast<std::uint64_t>(picture.width) * 4;
  const std::uint64_t size = stride * picture.height;
  if (size > UINT_MAX) return core::user_error("too large for the system's decoder");
  picture.rgba.resize(static_cast<std::size_t>(size));
  if (const HRESULT copied =
          converted->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(size), picture.rgba.data());
      FAILED(copied)) {
    return com_error(copied, "pixels");
  }
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) std::swap(picture.rgba[i], picture.rgba[i + 2]);
  return core::ok();
}

core::Result<void> decode_into(IWICImagingFactory& factory, PictureFormat format, std::span<const std::uint8_t> bytes,
                               const PictureCheck& check, DecodedPicture& picture) {
  if (bytes.size() > UINT_MAX) return core::user_error("file over 4 GiB");
  ComPtr<IWICBitmapDecoder> decoder;
  if (const HRESULT made = factory.CreateDecoder(container_of(format), nullptr, decoder.out()); FAILED(made)) {
    if (made == WINCODEC_ERR_COMPONENTNOTFOUND) {
      return core::Error{no_system_codec, "this system has no decoder for it"};
    }
    return com_error(made, "decoder");
  }
  ComPtr<IWICStream> stream;
  if (const HRESULT made = factory.CreateStream(stream.out()); FAILED(made)) return com_error(made, "stream");
  // The stream only reads the caller's bytes; its API just lacks const.
  if (const HRESULT wrapped =
          stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
      FAILED(wrapped)) {
    return com_error(wrapped, "stream");
  }
  if (const HRESULT opened = decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand); FAILED(opened)) {
    return com_error(opened, "unreadable header");
  }
  UINT index = 0;
  if (format == PictureFormat::ico) {
    auto largest = largest_frame(*decoder.get());
    if (!largest) return largest.error();
    index = *largest;
  }
  ComPtr<IWICBitmapFrameDecode> frame;
  if (const HRESULT got = decoder->GetFrame(index, frame.out()); FAILED(got)) return com_error(got, "no picture");
  UINT width = 0;
  UINT height = 0;
  if (const HRESULT sized = frame->GetSize(&width, &height); FAILED(sized)) return com_error(sized, "size");
  picture.width = width;
  picture.height = height;
  picture.channels = channels_of(factory, *frame.get());
  if (auto accepted = check(width, height, picture.channels); !accepted) return accepted.error();
  return copy_rgba(*frame.get(), picture);
}

struct EncoderLayout {
  const GUID* pixel_format;
  std::size_t channels;
  int source[4];  // which RGBA channel feeds each stored channel, in the system's B, G, R, A order
};

EncoderLayout encoder_layout(PictureFormat format, PictureChannels channels) {
  if (format == PictureFormat::jpeg) return {&GUID_WICPixelFormat24bppBGR, 3, {2, 1, 0}};
  switch (channels) {
    case PictureChannels::gray:
      return {&GUID_WICPixelFormat8bppGray, 1, {0}};
    case PictureChannels::gray_alpha:
      return {&GUID_WICPixelFormat32bppBGRA, 4, {0, 0, 0, 3}};
    case PictureChannels::rgb:
    case PictureChannels::cmyk:
      return {&GUID_WICPixelFormat24bppBGR, 3, {2, 1, 0}};
    case PictureChannels::rgba:
      break;
  }
  return {&GUID_WICPixelFormat32bppBGRA, 4, {2, 1, 0, 3}};
}

// The pixels in the stored format, each row padded to four bytes as the system's bitmaps are.
std::vector<std::uint8_t> packed_rows(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                                      const EncoderLayout& layout, UINT& stride) {
  stride = static_cast<UINT>((width * layout.channels + 3) / 4 * 4);
  std::vector<std::uint8_t> packed(static_cast<std::size_t>(stride) * height);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t* pixel = rgba.data() + (y * width + x) * 4;
      std::uint8_t* stored = packed.data() + y * stride + x * layout.channels;
      for (std::size_t c = 0; c < layout.channels; ++c) stored[c] = pixel[layout.source[c]];
    }
  }
  return packed;
}

core::Result<void> set_jpeg_quality(IPropertyBag2& options, int quality) {
  PROPBAG2 option{};
  option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");  // the bag reads the name only
  VARIANT value;
  ::VariantInit(&value);
  value.vt = VT_R4;
  value.fltVal = static_cast<float>(std::clamp(quality, 1, 100)) / 100.0f;
  if (const HRESULT written = options.Write(1, &option, &value); FAILED(written)) return com_error(written, "quality");
  return core::ok();
}

core::Result<void> write_frame(IWICImagingFactory& factory, IWICBitmapEncoder& encoder, PictureFormat format,
                               std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                               PictureChannels channels, int jpeg_quality) {
  const EncoderLayout layout = encoder_layout(format, channels);
  UINT stride = 0;
  std::vector<std::uint8_t> packed = packed_rows(width, height, rgba, layout, stride);
  ComPtr<IWICBitmap> bitmap;
  if (const HRESULT made = factory.CreateBitmapFromMemory(
          width, height, *layout.pixel_format, stride, static_cast<UINT>(packed.size()), packed.data(), bitmap.out());
      FAILED(made)) {
    return com_error(made, "bitmap");
  }
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  if (const HRESULT made = encoder.CreateNewFrame(frame.out(), options.out()); FAILED(made)) {
    return com_error(made, "frame");
  }
  if (format == PictureFormat::jpeg) {
    if (auto set = set_jpeg_quality(*options.get(), jpeg_quality); !set) return set.error();
  }
  if (const HRESULT started = frame->Initialize(options.get()); FAILED(started)) return com_error(started, "frame");
  if (const HRESULT sized = frame->SetSize(width, height); FAILED(sized)) return com_error(sized, "size");
  // The encoder answers with the nearest format it stores; the bitmap is converted to that one when it differs.
  GUID stored = *layout.pixel_format;
  if (const HRESULT set = frame->SetPixelFormat(&stored); FAILED(set)) return com_error(set, "pixel format");
  ComPtr<IWICBitmapSource> source;
  if (const HRESULT converted = ::WICConvertBitmapSource(stored, bitmap.get(), source.out()); FAILED(converted)) {
    return com_error(converted, "pixel conversion");
  }
  if (const HRESULT written = frame->WriteSource(source.get(), nullptr); FAILED(written)) {
    return com_error(written, "pixels");
  }
  if (const HRESULT done = frame->Commit(); FAILED(done)) return com_error(done, "frame");
  if (const HRESULT done = encoder.Commit(); FAILED(done)) return com_error(done, "file");
  return core::ok();
}

core::Result<std::vector<std::uint8_t>> stream_bytes(IStream& stream) {
  STATSTG status{};
  if (const HRESULT stated = stream.Stat(&status, STATFLAG_NONAME); FAILED(stated)) return com_error(stated, "size");
  HGLOBAL memory = nullptr;
  if (const HRESULT got = ::GetHGlobalFromStream(&stream, &memory); FAILED(got)) return com_error(got, "memory");
  const auto* data = static_cast<const std::uint8_t*>(::GlobalLock(memory));
  if (data == nullptr) return core::user_error("the encoded picture cannot be read back");
  std::vector<std::uint8_t> bytes(data, data + status.cbSize.QuadPart);
  ::GlobalUnlock(memory);
  return bytes;
}

}  // namespace

core::Result<DecodedPicture> decode_picture(PictureFormat format, std::span<const std::uint8_t> bytes,
                                            const PictureCheck& check) {
  win32::Apartment apartment;
  ComPtr<IWICImagingFactory> factory;
  if (auto made = make_factory(factory); !made) return made.error();
  DecodedPicture picture;
  if (auto decoded = decode_into(*factory.get(), format, bytes, check, picture); !decoded) return decoded.error();
  return picture;
}

core::Result<std::vector<std::uint8_t>> encode_picture(PictureFormat format, std::uint32_t width, std::uint32_t height,
                                                       std::span<const std::uint8_t> rgba, PictureChannels channels,
                                                       int jpeg_quality) {
  win32::Apartment apartment;
  ComPtr<IWICImagingFactory> factory;
  if (auto made = make_factory(factory); !made) return made.error();
  ComPtr<IWICBitmapEncoder> encoder;
  if (const HRESULT made = factory->CreateEncoder(container_of(format), nullptr, encoder.out()); FAILED(made)) {
    if (made == WINCODEC_ERR_COMPONENTNOTFOUND) {
      return core::Error{no_system_codec, "this system has no encoder for it"};
    }
    return com_error(made, "encoder");
  }
  ComPtr<IStream> stream;
  if (const HRESULT made = ::CreateStreamOnHGlobal(nullptr, TRUE, stream.out()); FAILED(made)) {
    return com_error(made, "stream");
  }
  if (const HRESULT started = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache); FAILED(started)) {
    return com_error(started, "encoder");
  }
  if (auto written = write_frame(*factory.get(), *encoder.get(), format, width, height, rgba, channels, jpeg_quality);
      !written) {
    return written.error();
  }
  return stream_bytes(*stream.get());
}

}  // namespace orivane::platform
