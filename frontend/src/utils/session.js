import router from '@/router'
import { useUserStore } from '@/store/user'
import { useTagsViewStore } from '@/store/tagsView'

// After the data changed under the pages (a restore): the user, the permissions and the menus
// are read afresh by the navigation guard, and the current page is mounted again. A login that
// the new data no longer knows ends at the login page.
export async function reloadSession() {
  const user = useUserStore()
  user.roles = []
  user.permissions = []
  await user.loadSettingsFlag()
  useTagsViewStore().clear()
  const here = router.currentRoute.value
  await router.replace({ path: '/redirect' + here.path, query: here.query })
}
