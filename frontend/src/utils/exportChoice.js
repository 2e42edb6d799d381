// The three export choices of the list pages: the current page, the chosen rows, everything.
export function selectionsFor(choice, ids) {
  if (choice === 'all') return 'all'
  if (choice === 'selected') return ids.join(',')
  return ''
}
