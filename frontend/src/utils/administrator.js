// User 1 and role 1 are the administrator: never deleted, changed only by user 1.
export const ADMIN_USER_ID = 1
export const ADMIN_ROLE_ID = 1
