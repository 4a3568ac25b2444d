// VML objects of a run: "w:pict" and "w:object" holding shapes and groups placed by a CSS-like
// style.
#include "docx/objects/object_base.h"

namespace zq {

Ref<_7_W_Object_Hcy> NewVmlHandler(void* app, _7_W_OBJECTS* objects, int* err) {
  *err = ERR_OK;
  return nullptr;
}

Ref<_7_W_Object_Hcy> NewAlternateHandler(void* app, _7_W_OBJECTS* objects, int* err) {
  *err = ERR_OK;
  return nullptr;
}

}  // namespace zq
