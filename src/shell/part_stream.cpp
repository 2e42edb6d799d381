/*
 * Wraps an input stream in a GObject subclass that hands out a fixed number of its bytes and then
 * reports the end. Reads go through to the source and lower the count; closing goes through as
 * well. Reading starts where the source stands, so a caller that wants a later range seeks before
 * it builds the wrapper.
 */
#include "shell/part_stream.h"

#include <gio/gio.h>

#include <algorithm>

// GObject's type macros need these names at file scope.
struct CvPartStream {
  GInputStream parent;
  GInputStream* base;
  guint64 left;
};

struct CvPartStreamClass {
  GInputStreamClass parent;
};

G_DEFINE_TYPE(CvPartStream, cv_part_stream, G_TYPE_INPUT_STREAM)

static gssize cv_part_stream_read(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable,
                                  GError** error) {
  auto* self = reinterpret_cast<CvPartStream*>(stream);
  if (self->left == 0) return 0;
  // With 100 bytes left, a request for 4096 asks the source for 100.
  count = static_cast<gsize>(std::min<guint64>(count, self->left));
  gssize read = g_input_stream_read(self->base, buffer, count, cancellable, error);
  // A short read of 30 leaves 70 for later calls; an end or error (0 or -1) leaves the count
  // alone.
  if (read > 0) self->left -= static_cast<guint64>(read);
  return read;
}

static gboolean cv_part_stream_close(GInputStream* stream, GCancellable* cancellable, GError** error) {
  return g_input_stream_close(reinterpret_cast<CvPartStream*>(stream)->base, cancellable, error);
}

static void cv_part_stream_finalize(GObject* object) {
  g_object_unref(reinterpret_cast<CvPartStream*>(object)->base);
  // Chaining up comes last, since the parent's finalizer ends the object's life.
  G_OBJECT_CLASS(cv_part_stream_parent_class)->finalize(object);
}

static void cv_part_stream_class_init(CvPartStreamClass* type) {
  G_INPUT_STREAM_CLASS(type)->read_fn = cv_part_stream_read;
  G_INPUT_STREAM_CLASS(type)->close_fn = cv_part_stream_close;
  G_OBJECT_CLASS(type)->finalize = cv_part_stream_finalize;
}

static void cv_part_stream_init(CvPartStream*) {}

namespace cv::shell {

GInputStream* NewPartStream(GInputStream* base, guint64 length) {
  auto* stream = static_cast<CvPartStream*>(g_object_new(cv_part_stream_get_type(), nullptr));
  stream->base = G_INPUT_STREAM(g_object_ref(base));
  stream->left = length;
  return G_INPUT_STREAM(stream);
}

}  // namespace cv::shell
