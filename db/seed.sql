-- First rows of cvcontract.db: the administrator, the administrator role, the menu tree with
-- every permission string, the tree roots, the custom-field labels, the contract column layout
-- and the settings row. Runs once, right after schema.sql.
-- The first rows carry no time here: the build machine's clock means nothing to the user.
-- scripts/lay_database.sh dates them when it lays the database beside the program.

BEGIN;

-- The administrator. Password admin123, bcrypt cost 10; the login page proposes "admin".
INSERT INTO sys_user (user_id, user_name, nick_name, email, phonenumber, sex, avatar, password,
                      login_date, status, create_by, create_time, update_by, update_time, remark)
VALUES (1, 'admin', '管理员', '', '', '0', '',
        '$2b$10$F6NdgZQbzus8tFosg6MRBOM81xRBD9z90szl66p4BUsw1i9adNykm',
        NULL, '0', 'admin', NULL, 'admin', NULL,
        '超级管理员');

INSERT INTO sys_role (role_id, role_name, role_sort, menu_check_strictly, status,
                      create_by, create_time, update_by, update_time, remark)
VALUES (1, '超级管理员', 1, 1, '0', 'admin', NULL, 'admin', NULL, '系统内置的管理员角色');

INSERT INTO sys_user_role (user_id, role_id) VALUES (1, 1);

-- Menus ----------------------------------------------------------------------------------------
-- Ids by place: directories 1-6, pages <directory><nn>, buttons <page><nn> (buttons that belong
-- to a directory, not a page, use <directory>00<nn>). Components name the page modules.

CREATE TEMP TABLE seed_menu (
  menu_id INTEGER, menu_name TEXT, parent_id INTEGER, order_num INTEGER,
  path TEXT, component TEXT, menu_type TEXT, visible TEXT, icon TEXT
);

INSERT INTO temp.seed_menu VALUES
  (1, '合同管理', 0, 1, 'files',    '', 'M', '0', 'documentation'),
  (2, '统计报表', 0, 2, 'chart',    '', 'M', '0', 'chart'),
  (3, '基础资料', 0, 3, 'baseset',  '', 'M', '0', 'dict'),
  (4, '系统管理', 0, 4, 'system',   '', 'M', '0', 'system'),
  (5, '数据维护', 0, 5, 'database', '', 'M', '0', 'server'),
  -- Every login links this entry to the user's roles; it carries no page of its own.
  (6, '我的消息', 0, 6, 'message',  '', 'M', '1', 'message'),

  (101, '合同档案', 1, 1, 'contract',          'files/contract/index',          'C', '0', 'form'),
  (102, '往来单位', 1, 2, 'partnerManagement', 'files/partnerManagement/index', 'C', '0', 'peoples'),

  (201, '合同收付款明细',   2, 1,  'paymentInfo',    'chart/paymentInfo/index',    'C', '0', 'money'),
  (202, '合同收付款汇总',   2, 2,  'paymentSum',     'chart/paymentSum/index',     'C', '0', 'money'),
  (203, '往来单位收付款汇总', 2, 3, 'partnerSum',     'chart/partnerSum/index',     'C', '0', 'peoples'),
  (204, '业务员业绩汇总',   2, 4,  'salespersonSum', 'chart/salespersonSum/index', 'C', '0', 'user'),
  (205, '合同执行情况',     2, 5,  'executionInfo',  'chart/executionInfo/index',  'C', '0', 'list'),
  (206, '合同变更情况',     2, 6,  'amendmentInfo',  'chart/amendmentInfo/index',  'C', '0', 'edit'),
  (207, '合同违约情况',     2, 7,  'breachInfo',     'chart/breachInfo/index',     'C', '0', 'bug'),
  (208, '合同索赔情况',     2, 8,  'claimInfo',      'chart/claimInfo/index',      'C', '0', 'question'),
  -- The home page's reminder leads to the route whose path contains "contractremind".
  (209, '合同提醒',         2, 9,  'contractremind', 'chart/contractRemind/index', 'C', '0', 'date'),
  (210, '合同统计',         2, 10, 'contractCount',  'chart/contractCount/index',  'C', '0', 'chart'),

  (301, '合同分类',     3, 1,  'category',         'baseset/category/index',         'C', '0', 'tree'),
  (302, '责任部门',     3, 2,  'liableDepartment', 'baseset/liableDepartment/index', 'C', '0', 'tree'),
  (303, '项目分类',     3, 3,  'projectType',      'baseset/projectType/index',      'C', '0', 'tree'),
  (304, '往来单位分类', 3, 4,  'partnerCategory',  'baseset/partner/index',          'C', '0', 'tree'),
  (305, '合同状态',     3, 5,  'status',           'baseset/status/index',           'C', '0', 'list'),
  (306, '合同形式',     3, 6,  'form',             'baseset/form/index',             'C', '0', 'list'),
  (307, '执行方式',     3, 7,  'performance',      'baseset/performance/index',      'C', '0', 'list'),
  (308, '货币类型',     3, 8,  'currencytype',     'baseset/currencytype/index',     'C', '0', 'money'),
  (309, '结算方式',     3, 9,  'payment',          'baseset/payment/index',          'C', '0', 'money'),
  (310, '责任人',       3, 10, 'liableParty',      'baseset/liableParty/index',      'C', '0', 'user'),
  (311, '业务员',       3, 11, 'salesperson',      'baseset/salesperson/index',      'C', '0', 'user'),
  (312, '自定义字段',   3, 12, 'customField',      'baseset/customField/index',      'C', '0', 'edit'),

  (401, '用户管理', 4, 1, 'user',       'system/user/index',       'C', '0', 'user'),
  (402, '角色管理', 4, 2, 'role',       'system/role/index',       'C', '0', 'peoples'),
  -- The home page's log reminders lead to the routes whose paths contain these words.
  (403, '登录日志', 4, 3, 'logininfor', 'system/logininfor/index', 'C', '0', 'logininfor'),
  (404, '操作日志', 4, 4, 'operlog',    'system/operlog/index',    'C', '0', 'log'),
  (405, '系统设置', 4, 5, 'others',     'system/others/index',     'C', '0', 'example'),
  (406, '关于软件', 4, 6, 'about',      'softinfo/about/index',    'C', '0', 'guide'),

  (501, '数据备份', 5, 1, 'databackup',  'database/databackup/index',  'C', '0', 'download'),
  (502, '数据恢复', 5, 2, 'datarestore', 'database/datarestore/index', 'C', '0', 'upload'),
  (503, '数据清理', 5, 3, 'dataclear',   'database/dataclear/index',   'C', '0', 'clean');

INSERT INTO sys_menu (menu_id, menu_name, parent_id, order_num, path, component, query, route_name,
                      is_frame, is_cache, menu_type, visible, perms, icon, status,
                      create_by, create_time, update_by, update_time, remark)
SELECT menu_id, menu_name, parent_id, order_num, path, component, '', '',
       1, 0, menu_type, visible, '', icon, '0',
       'admin', NULL, 'admin', NULL, ''
FROM temp.seed_menu ORDER BY menu_id;

-- Buttons: one row per permission string that a route or a page button asks for.
CREATE TEMP TABLE seed_button (
  menu_id INTEGER, parent_id INTEGER, menu_name TEXT, perms TEXT
);

INSERT INTO temp.seed_button VALUES
  (10101, 101, '合同查询',     'files:contract:list'),
  (10102, 101, '合同新增',     'files:contract:add'),
  (10103, 101, '合同复制新增', 'files:contract:addcopy'),
  (10104, 101, '合同修改',     'files:contract:edit'),
  (10105, 101, '合同删除',     'files:contract:delete'),
  (10106, 101, '合同导出',     'files:contract:export'),
  (10107, 101, '合同导入',     'files:contract:import'),
  (10108, 101, '合同打印',     'files:contract:print'),
  (10109, 101, '列表设置',     'files:contract:table'),
  (10110, 101, '合同查看',     'files:contract:view'),
  (10111, 101, '执行情况新增', 'files:execution:add'),
  (10112, 101, '执行情况修改', 'files:execution:edit'),
  (10113, 101, '执行情况删除', 'files:execution:delete'),
  (10114, 101, '执行情况导出', 'files:execution:export'),
  (10115, 101, '收付款新增',   'files:payment:add'),
  (10116, 101, '收付款修改',   'files:payment:edit'),
  (10117, 101, '收付款删除',   'files:payment:delete'),
  (10118, 101, '收付款导出',   'files:payment:export'),
  (10119, 101, '合同变更新增', 'files:amendment:add'),
  (10120, 101, '合同变更修改', 'files:amendment:edit'),
  (10121, 101, '合同变更删除', 'files:amendment:delete'),
  (10122, 101, '合同变更导出', 'files:amendment:export'),
  (10123, 101, '合同违约新增', 'files:breach:add'),
  (10124, 101, '合同违约修改', 'files:breach:edit'),
  (10125, 101, '合同违约删除', 'files:breach:delete'),
  (10126, 101, '合同违约导出', 'files:breach:export'),
  (10127, 101, '合同索赔新增', 'files:claim:add'),
  (10128, 101, '合同索赔修改', 'files:claim:edit'),
  (10129, 101, '合同索赔删除', 'files:claim:delete'),
  (10130, 101, '合同索赔导出', 'files:claim:export'),

  (10201, 102, '往来单位查询', 'files:partnerManagement:list'),
  (10202, 102, '往来单位新增', 'files:partnerManagement:add'),
  (10203, 102, '往来单位修改', 'files:partnerManagement:edit'),
  (10204, 102, '往来单位删除', 'files:partnerManagement:delete'),
  (10205, 102, '往来单位导出', 'files:partnerManagement:export'),
  (10206, 102, '往来单位导入', 'files:partnerManagement:import'),
  (10207, 102, '往来单位打印', 'files:partnerManagement:print'),

  (20101, 201, '查询', 'chart:paymentInfo:list'),
  (20102, 201, '导出', 'chart:paymentInfo:export'),
  (20103, 201, '打印', 'chart:paymentInfo:print'),
  (20201, 202, '查询', 'chart:paymentSum:list'),
  (20202, 202, '导出', 'chart:paymentSum:export'),
  (20203, 202, '打印', 'chart:paymentSum:print'),
  (20301, 203, '导出', 'chart:partnerSum:export'),
  (20302, 203, '打印', 'chart:partnerSum:print'),
  (20401, 204, '导出', 'chart:salespersonSum:export'),
  (20402, 204, '打印', 'chart:salespersonSum:print'),
  (20501, 205, '查询', 'chart:executionInfo:list'),
  (20502, 205, '导出', 'chart:executionInfo:export'),
  (20503, 205, '打印', 'chart:executionInfo:print'),
  (20601, 206, '查询', 'chart:amendmentInfo:list'),
  (20602, 206, '导出', 'chart:amendmentInfo:export'),
  (20603, 206, '打印', 'chart:amendmentInfo:print'),
  (20701, 207, '查询', 'chart:breachInfo:list'),
  (20702, 207, '导出', 'chart:breachInfo:export'),
  (20703, 207, '打印', 'chart:breachInfo:print'),
  (20801, 208, '查询', 'chart:claimInfo:list'),
  (20802, 208, '导出', 'chart:claimInfo:export'),
  (20803, 208, '打印', 'chart:claimInfo:print'),
  (20901, 209, '查询', 'chart:contractRemind:list'),
  (20902, 209, '导出', 'chart:contractRemind:export'),
  (20903, 209, '打印', 'chart:contractRemind:print'),

  (30101, 301, '合同分类查询',     'baseset:category:list'),
  (30201, 302, '责任部门查询',     'baseset:liableDepartment:list'),
  (30301, 303, '项目分类查询',     'baseset:projectType:list'),
  (30401, 304, '往来单位分类查询', 'baseset:partner:list'),
  (30501, 305, '合同状态查询',     'baseset:status:list'),
  (30601, 306, '合同形式查询',     'baseset:form:list'),
  (30701, 307, '执行方式查询',     'baseset:performance:list'),
  (30801, 308, '货币类型查询',     'baseset:currencytype:list'),
  (30901, 309, '结算方式查询',     'baseset:payment:list'),
  (31001, 310, '责任人查询',       'baseset:liableParty:list'),
  (31101, 311, '业务员查询',       'baseset:salesperson:list'),
  (31201, 312, '自定义字段查询',   'baseset:customField:list'),

  -- The menu page is not offered, but its routes keep their guards.
  (40001, 4, '菜单查询', 'system:menu:list'),
  (40002, 4, '菜单新增', 'system:menu:add'),
  (40003, 4, '菜单修改', 'system:menu:edit'),
  (40004, 4, '菜单删除', 'system:menu:remove'),
  (40101, 401, '用户查询', 'system:user:list'),
  (40102, 401, '用户新增', 'system:user:add'),
  (40103, 401, '用户修改', 'system:user:edit'),
  (40104, 401, '用户删除', 'system:user:remove'),
  (40105, 401, '用户导入', 'system:user:import'),
  (40106, 401, '用户导出', 'system:user:export'),
  (40107, 401, '重置密码', 'system:user:resetPwd'),
  (40108, 401, '分配角色', 'system:user:role'),
  (40201, 402, '角色查询', 'system:role:list'),
  (40202, 402, '角色新增', 'system:role:add'),
  (40203, 402, '角色修改', 'system:role:edit'),
  (40204, 402, '角色删除', 'system:role:remove'),
  (40205, 402, '角色导出', 'system:role:export'),
  (40206, 402, '分配用户', 'system:role:user'),
  (40301, 403, '登录日志查询', 'system:logininfor:list'),
  (40302, 403, '登录日志删除', 'system:logininfor:remove'),
  (40303, 403, '登录日志导出', 'system:logininfor:export'),
  (40401, 404, '操作日志查询', 'system:operlog:list'),
  (40402, 404, '操作日志删除', 'system:operlog:remove'),
  (40403, 404, '操作日志导出', 'system:operlog:export'),
  (40501, 405, '参数保存',     'system:setting:edit'),

  -- The destructive maintenance routes are guarded too: restore, both clears, backup removal.
  (50101, 501, '查看备份文件', 'database:databackup:view'),
  (50102, 501, '自动备份设置', 'database:databackup:autoset'),
  (50103, 501, '删除备份文件', 'database:databackup:delete'),
  (50201, 502, '恢复数据',     'database:datarestore:restore'),
  (50301, 503, '清除数据',     'database:dataclear:clear');

INSERT INTO sys_menu (menu_id, menu_name, parent_id, order_num, path, component, query, route_name,
                      is_frame, is_cache, menu_type, visible, perms, icon, status,
                      create_by, create_time, update_by, update_time, remark)
-- Buttons held by a directory itself come after its pages.
SELECT menu_id, menu_name, parent_id, CASE WHEN parent_id < 100 THEN 90 + menu_id % 100 ELSE menu_id % 100 END,
       '', '', '', '',
       1, 0, 'F', '0', perms, '#', '0',
       'admin', NULL, 'admin', NULL, ''
FROM temp.seed_button ORDER BY menu_id;

DROP TABLE temp.seed_menu;
DROP TABLE temp.seed_button;

INSERT INTO sys_role_menu (role_id, menu_id) SELECT 1, menu_id FROM sys_menu ORDER BY menu_id;

-- Reference data -------------------------------------------------------------------------------
-- Tree roots: id 0, and a parent of -1 so that no query for the children of 0 counts a root.

INSERT INTO contract_category_set (id, category_name, pyjm, pid, haschild)
VALUES (0, '合同分类', 'HTFL', -1, 0);
INSERT INTO liable_department_set (id, depart_name, pyjm, pid, haschild)
VALUES (0, '责任部门', 'ZRBM', -1, 0);
INSERT INTO project_type_set (id, type_name, pyjm, pid, haschild)
VALUES (0, '项目分类', 'XMFL', -1, 0);
INSERT INTO partner_category_set (id, partner_name, pyjm, pid, haschild)
VALUES (0, '往来单位分类', 'WLDWFL', -1, 0);

INSERT INTO custom_field_set (id, field_name, old_name, new_name) VALUES
  (1, 'zdy1', '自定义字段1', '自定义字段1'),
  (2, 'zdy2', '自定义字段2', '自定义字段2'),
  (3, 'zdy3', '自定义字段3', '自定义字段3'),
  (4, 'zdy4', '自定义字段4', '自定义字段4'),
  (5, 'zdy5', '自定义字段5', '自定义字段5'),
  (6, 'zdy6', '自定义字段6', '自定义字段6');

-- Column layout of the contract list, export and import: every contract field in table order.
-- The free fields start hidden, until the user gives them a label.
INSERT INTO fieldshow (t_name, field_name, f_name, is_show, f_width, index_id, align) VALUES
  ('contract', 'htbh',       '合同编号',     1, 160, 1,  'center'),
  ('contract', 'htmc',       '合同名称',     1, 200, 2,  'left'),
  ('contract', 'htfl',       '合同分类',     1, 140, 3,  'center'),
  ('contract', 'sfklx',      '收付类型',     1, 90,  4,  'center'),
  ('contract', 'htje',       '合同金额',     1, 130, 5,  'right'),
  ('contract', 'money_type', '货币类型',     1, 100, 6,  'center'),
  ('contract', 'jsfs',       '结算方式',     1, 100, 7,  'center'),
  ('contract', 'htqdrq',     '签订日期',     1, 110, 8,  'center'),
  ('contract', 'htzt',       '合同状态',     1, 100, 9,  'center'),
  ('contract', 'ssxm',       '所属项目',     1, 140, 10, 'center'),
  ('contract', 'htxs',       '合同形式',     1, 100, 11, 'center'),
  ('contract', 'htzxfs',     '执行方式',     1, 100, 12, 'center'),
  ('contract', 'zrbm',       '责任部门',     1, 140, 13, 'center'),
  ('contract', 'zrr',        '责任人',       1, 100, 14, 'center'),
  ('contract', 'htbd',       '合同标的',     1, 160, 15, 'left'),
  ('contract', 'start_date', '开始日期',     1, 110, 16, 'center'),
  ('contract', 'end_date',   '结束日期',     1, 110, 17, 'center'),
  ('contract', 'htjf',       '合同甲方',     1, 180, 18, 'left'),
  ('contract', 'htjf_fzr',   '甲方负责人',   1, 100, 19, 'center'),
  ('contract', 'htyf',       '合同乙方',     1, 180, 20, 'left'),
  ('contract', 'htyf_fzr',   '乙方负责人',   1, 100, 21, 'center'),
  ('contract', 'htzynr',     '合同主要内容', 1, 220, 22, 'left'),
  ('contract', 'htycqk',     '合同异常情况', 1, 180, 23, 'left'),
  ('contract', 'swhtwz',     '实物合同位置', 1, 140, 24, 'center'),
  ('contract', 'htsfgd',     '合同是否归档', 1, 110, 25, 'center'),
  ('contract', 'ywy',        '业务员',       1, 100, 26, 'center'),
  ('contract', 'htlrrq',     '录入日期',     1, 110, 27, 'center'),
  ('contract', 'lrr',        '录入人',       1, 100, 28, 'center'),
  ('contract', 'xgr',        '修改人',       1, 100, 29, 'center'),
  ('contract', 'htxgrq',     '修改日期',     1, 110, 30, 'center'),
  ('contract', 'remarks',    '备注',         1, 180, 31, 'left'),
  ('contract', 'zdy1',       '自定义字段1',  0, 120, 32, 'center'),
  ('contract', 'zdy2',       '自定义字段2',  0, 120, 33, 'center'),
  ('contract', 'zdy3',       '自定义字段3',  0, 120, 34, 'center'),
  ('contract', 'zdy4',       '自定义字段4',  0, 120, 35, 'center'),
  ('contract', 'zdy5',       '自定义字段5',  0, 120, 36, 'center'),
  ('contract', 'zdy6',       '自定义字段6',  0, 120, 37, 'center');

-- Settings row with the built-in values, so that a first backup never inserts a row of zeros.
INSERT INTO baseset (id, partner_left_width, wldwid_length, wldwid_is_add, htid_add, sfkid_add,
                     htbgid_add, htwyid_add, htspid_add, httx_alert, httx_days, last_back_date,
                     is_auto_back_every_day, is_auto_back_every_week, time_of_every_day_backup,
                     time_of_every_week_backup, week_of_every_week_backup, isPic,
                     background_picurl, is_nick_name, is_reminder_loginfo, loginfo_number,
                     is_reminder_operinfo, oper_number)
VALUES (1, 16, 4, 0, 1, 1, 1, 1, 1, 0, 10, NULL, 0, 0, '', '', '', 0, '', 0, 1, 50, 1, 50);

COMMIT;
