// The width in pixels of a text set in a CSS font ("600 14px Noto Sans CJK SC"), as the browser
// lays it out.
let context

export function textWidth(text, font) {
  context = context || document.createElement('canvas').getContext('2d')
  context.font = font
  return context.measureText(String(text ?? '')).width
}
