import { computed, ref } from 'vue'

// Whether a form has changed since it was filled: `take()` once it holds what was loaded;
// `changed` then compares what it holds now.
export function useChangeMark(source) {
  const mark = ref(null)
  const take = () => (mark.value = JSON.stringify(source()))
  const changed = computed(() => mark.value !== null && JSON.stringify(source()) !== mark.value)
  const forget = () => (mark.value = null)
  return { take, changed, forget }
}
