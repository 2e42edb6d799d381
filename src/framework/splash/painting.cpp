/*
 * Draws one splash frame with cairo and Pango, from the background up to the text. PaintFrame
 * scales the base layout to whole pixels and calls the small drawing helpers, each later shape
 * covering the earlier ones. TraceOutline shares the rounded path helper but only adds to the
 * path, leaving the caller to clip or fill. No state is kept between frames.
 */
#include "framework/splash/painting.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

namespace cv::splash {

namespace {

struct Rect {
  int x, y, w, h;
};

// `rgb` is 0xRRGGBB; each byte is divided by 255 because cairo takes channels from 0 to 1.
void setColour(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void fillRect(cairo_t* cr, Rect r, unsigned rgb) {
  if (r.w < 1 || r.h < 1) return;
  setColour(cr, rgb);
  cairo_rectangle(cr, r.x, r.y, r.w, r.h);
  cairo_fill(cr);
}

// Runs clockwise from the top right corner, and cairo joins one arc to the next with a straight
// edge. The new sub-path keeps a line from being drawn from any earlier current point.
void roundRectPath(cairo_t* cr, Rect r, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.x + r.w - radius, r.y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, r.x + r.w - radius, r.y + r.h - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, r.x + radius, r.y + r.h - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, r.x + radius, r.y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// One line centred in `r`, cut with an ellipsis when it is too wide.
void drawText(cairo_t* cr, const std::string& text, Rect r, int pixelHeight, bool bold, unsigned rgb) {
  if (text.empty() || r.w < 1) return;
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Noto Sans CJK SC, Microsoft YaHei UI, sans-serif");
  // Pango measures in units of 1/PANGO_SCALE, hence the factor here and for the width. An absolute
  // size is in device units, so the screen's font resolution does not scale the text a second
  // time.
  pango_font_description_set_absolute_size(font, pixelHeight * PANGO_SCALE);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, text.c_str(), -1);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  // The width both centres the line and sets where the ellipsis falls, so the text starts at r.x
  // whatever its length.
  pango_layout_set_width(layout, r.w * PANGO_SCALE);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  setColour(cr, rgb);
  const int top = r.y + (r.h - height) / 2;  // on a whole pixel, so the text stays sharp
  cairo_move_to(cr, r.x, top);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
}

}  // namespace

void PaintFrame(cairo_t* cr, const Frame& frame) {
  const double s = frame.scale > 0 ? frame.scale : 1;
  // Cuts fractions off. At scale 1.5 the window is 780 wide and the logo 78, which puts the logo
  // at x = (780 - 78) / 2 = 351.
  auto px = [s](double v) { return static_cast<int>(v * s); };
  const int W = px(kBaseWidth);

  fillRect(cr, {0, 0, W, px(kBaseHeight)}, 0x1B2636);

  const int L = px(52);
  const Rect logo{(W - L) / 2, px(44), L, L};
  setColour(cr, 0x409EFF);
  roundRectPath(cr, logo, px(14) / 2.0);
  cairo_fill(cr);
  drawText(cr, "合", logo, px(26), true, 0xFFFFFF);

  drawText(cr, "槐屿合同管理系统", {0, px(112), W, px(30)}, px(21), true, 0xE6EDF7);
  drawText(cr, "单机版", {0, px(148), W, px(22)}, px(12), false, 0x8A9BB5);

  const int P = px(380);
  const Rect track{(W - P) / 2, px(196), P, px(4)};
  fillRect(cr, track, 0x23324A);
  // At scale 1, 50 percent fills 190 of 380 pixels; 0.2 percent comes to 0.76, is cut to 0 and
  // draws nothing.
  const int filled = static_cast<int>(P * frame.shown / 100);
  if (filled > 0) fillRect(cr, {track.x, track.y, filled, track.h}, 0x409EFF);

  drawText(cr, frame.status, {px(40), px(214), W - px(80), px(24)}, px(13), false, 0x9FB3CE);
  drawText(cr, "首次启动需初始化运行环境，请耐心等待，请勿关闭窗口", {px(40), px(252), W - px(80), px(20)}, px(11),
           false, 0x56637A);
}

void TraceOutline(cairo_t* cr, int width, int height, double scale) {
  // The corner radius is half the scaled 16: 8 at scale 1, and 24 / 2 = 12 at scale 1.5.
  roundRectPath(cr, {0, 0, width, height}, static_cast<int>(16 * scale) / 2.0);
}

}  // namespace cv::splash
