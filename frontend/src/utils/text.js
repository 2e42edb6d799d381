// Server messages may carry cell values of uploaded workbooks. They are shown as text; only the
// line break the server writes ("<br/>") becomes a break.
export function splitBreaks(text) {
  return String(text ?? '').split(/<br\s*\/?>/i)
}
