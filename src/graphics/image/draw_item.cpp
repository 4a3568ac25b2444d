/*
 * Registers a name for an image's id, doing nothing when the registry or name is missing.
 */
#include "graphics/image/draw_item.h"

#include "graphics/image/image_registry.h"

namespace zq {

void _IMG_IMAGE_ITEM::SetImageName(_Image_Registry* registry, std::span<const uint16_t> name, int* err) {
  *err = ERR_OK;
  if (registry && !name.empty()) registry->AddImageName(name, image_->Id(), err);
}

}  // namespace zq
