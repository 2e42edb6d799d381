// Lets node import the pages' description modules: "@/" names frontend/src, and the two
// modules that talk to the server are replaced by stand-ins (descriptions only name them).
const stand = {
  '@/utils/request': 'export default function request() {}',
  '@/api/chart': 'export function settingInfo() {}',
}

export async function resolve(specifier, context, next) {
  if (specifier in stand) return { url: 'data:text/javascript,' + encodeURIComponent(stand[specifier]), shortCircuit: true }
  if (specifier.startsWith('@/')) {
    const file = new URL(specifier.slice(2) + (specifier.endsWith('.js') ? '' : '.js'), process.env.CV_PAGES_URL)
    return next(file.href, context)
  }
  return next(specifier, context)
}
