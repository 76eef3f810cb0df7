// A picture file read back by Pillow (Debian's python3-pil): "FORMAT MODE W H\n", the first
// 16 palette entries as RGB bytes, then one byte a pixel.
#pragma once

namespace kr::test {

inline constexpr const char* pillow_dump = R"(import sys
from PIL import Image
im = Image.open(sys.argv[1])
im.load()
with open(sys.argv[2], "wb") as out:
    out.write(f"{im.format} {im.mode} {im.size[0]} {im.size[1]}\n".encode())
    out.write(bytes(im.getpalette()[:48]))
    out.write(bytes(im.getdata()))
)";

}  // namespace kr::test
