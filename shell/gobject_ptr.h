// Owning handle for a GObject reference (released with g_object_unref).
#pragma once

#include <glib-object.h>

#include <memory>

namespace quillmere::shell {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

}  // namespace quillmere::shell
