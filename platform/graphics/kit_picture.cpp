// PICWRITE: the graph screen as a PCX picture file.
#include "platform/files/whole_file.h"
#include "platform/graphics/kit.h"
#include "platform/graphics/kit_trace.h"
#include "platform/graphics/pcx.h"
#include "platform/graphics/pixel_render.h"

namespace kr::gk {

FileStatus PICWRITE(const Kit& kit, int x, int y, int w, int h, int mode,
                    const std::string& host_path) {
  trace(kit, "PICWRITE", x, y, w, h, mode, host_path);
  const Raster screen = render_pixels(kit.list, kit.palette);
  // (x, y) is the part's bottom left in kit units; the raster counts rows from the top.
  const Raster part = crop(screen, x, kit_height - (y + h), w, h);
  return files::write_file_whole(host_path, encode_pcx(part));
}

}  // namespace kr::gk
