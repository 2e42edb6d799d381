-- Tables of cvcontract.db. Runs once, on an empty file; the program itself never creates tables.
--
-- Types: DATE columns hold calendar dates, DATETIME columns date and time (both as text, so the
-- connection hands them back as time values); amounts are decimal(18,2); booleans are 0/1.
-- Ids that other rows or the pages keep (users, roles, menus, records) are AUTOINCREMENT, so a
-- deleted id is never given out again. Uniqueness of names and numbers is kept by the services,
-- except the login name, which the database guards as well. Every text column has a length
-- that the program keeps in code (src/framework/dal/column_lengths.cpp), the n of a column
-- declared varchar(n), and refuses a longer value naming its field, whatever a file declares.

-- System administration ------------------------------------------------------------------------

CREATE TABLE sys_user (
  user_id     INTEGER PRIMARY KEY AUTOINCREMENT,
  user_name   varchar(30) NOT NULL,
  nick_name   varchar(30),
  email       varchar(50),
  phonenumber varchar(20),
  sex         TEXT DEFAULT '0',
  avatar      TEXT,
  password    TEXT,
  login_date  DATETIME,
  status      TEXT DEFAULT '0',
  create_by   TEXT,
  create_time DATETIME,
  update_by   TEXT,
  update_time DATETIME,
  remark      varchar(500)
);
-- The login looks users up by exact name; two accounts of one name would make it guess.
CREATE UNIQUE INDEX idx_sys_user_user_name ON sys_user (user_name);

CREATE TABLE sys_role (
  role_id             INTEGER PRIMARY KEY AUTOINCREMENT,
  role_name           varchar(30),
  role_sort           INTEGER,
  menu_check_strictly INTEGER DEFAULT 1,
  status              TEXT DEFAULT '0',
  create_by           TEXT,
  create_time         DATETIME,
  update_by           TEXT,
  update_time         DATETIME,
  remark              varchar(500)
);

CREATE TABLE sys_menu (
  menu_id     INTEGER PRIMARY KEY AUTOINCREMENT,
  menu_name   TEXT,
  parent_id   INTEGER,
  order_num   INTEGER,
  path        TEXT,
  component   TEXT,
  query       TEXT,
  route_name  TEXT,
  is_frame    INTEGER DEFAULT 1,
  is_cache    INTEGER,
  menu_type   TEXT,
  visible     TEXT DEFAULT '0',
  perms       TEXT,
  icon        TEXT DEFAULT '#',
  status      TEXT DEFAULT '0',
  create_by   TEXT,
  create_time DATETIME,
  update_by   TEXT,
  update_time DATETIME,
  remark      TEXT
);

-- Link tables: no key of their own; rows are inserted and deleted whole.
CREATE TABLE sys_user_role (
  user_id INTEGER NOT NULL,
  role_id INTEGER NOT NULL
);
CREATE INDEX idx_sys_user_role_user ON sys_user_role (user_id, role_id);
CREATE INDEX idx_sys_user_role_role ON sys_user_role (role_id);

CREATE TABLE sys_role_menu (
  role_id INTEGER NOT NULL,
  menu_id INTEGER NOT NULL
);
CREATE INDEX idx_sys_role_menu_role ON sys_role_menu (role_id, menu_id);

CREATE TABLE sys_logininfor (
  info_id    INTEGER PRIMARY KEY AUTOINCREMENT,
  user_name  TEXT,
  status     TEXT DEFAULT '0',
  msg        TEXT,
  login_time DATETIME
);
-- The log pages sort by time and clean history by date.
CREATE INDEX idx_sys_logininfor_login_time ON sys_logininfor (login_time);

CREATE TABLE sys_oper_log (
  oper_id       INTEGER PRIMARY KEY AUTOINCREMENT,
  title         TEXT,
  business_type INTEGER,
  oper_name     TEXT,
  status        TEXT DEFAULT '0',
  oper_time     DATETIME
);
CREATE INDEX idx_sys_oper_log_oper_time ON sys_oper_log (oper_time);

-- The single settings row. The defaults are zeros and empty texts on purpose: a row that data
-- maintenance inserts holds exactly what it writes; the shipped row carries the built-in values.
CREATE TABLE baseset (
  id                        INTEGER PRIMARY KEY AUTOINCREMENT,
  partner_left_width        INTEGER DEFAULT 0,
  wldwid_length             INTEGER DEFAULT 0,
  wldwid_is_add             INTEGER DEFAULT 0,
  htid_add                  INTEGER DEFAULT 0,
  sfkid_add                 INTEGER DEFAULT 0,
  htbgid_add                INTEGER DEFAULT 0,
  htwyid_add                INTEGER DEFAULT 0,
  htspid_add                INTEGER DEFAULT 0,
  httx_alert                INTEGER DEFAULT 0,
  httx_days                 INTEGER DEFAULT 0,
  last_back_date            DATETIME,
  is_auto_back_every_day    INTEGER DEFAULT 0,
  is_auto_back_every_week   INTEGER DEFAULT 0,
  time_of_every_day_backup  TEXT DEFAULT '',
  time_of_every_week_backup TEXT DEFAULT '',
  week_of_every_week_backup TEXT DEFAULT '',
  isPic                     INTEGER DEFAULT 0,
  background_picurl         TEXT DEFAULT '',
  is_nick_name              INTEGER DEFAULT 0,
  is_reminder_loginfo       INTEGER DEFAULT 0,
  loginfo_number            INTEGER DEFAULT 0,
  is_reminder_operinfo      INTEGER DEFAULT 0,
  oper_number               INTEGER DEFAULT 0
);

-- Contracts and partners -----------------------------------------------------------------------

CREATE TABLE contract (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  htbh        TEXT,
  htmc        TEXT,
  htfl        TEXT,
  sfklx       TEXT,
  htje        decimal(18,2),
  money_type  TEXT,
  jsfs        TEXT,
  htqdrq      DATE,
  htzt        TEXT,
  ssxm        TEXT,
  htxs        TEXT,
  htzxfs      TEXT,
  zrbm        TEXT,
  zrr         TEXT,
  htbd        TEXT,
  start_date  DATE,
  end_date    DATE,
  htjf        TEXT,
  htjf_fzr    TEXT,
  htyf        TEXT,
  htyf_fzr    TEXT,
  htzynr      TEXT,
  htycqk      TEXT,
  swhtwz      TEXT,
  htsfgd      INTEGER DEFAULT 0,
  ywy         TEXT,
  htlrrq      DATE,
  lrr         TEXT,
  xgr         TEXT,
  htxgrq      DATE,
  remarks     TEXT,
  zdy1        TEXT,
  zdy2        TEXT,
  zdy3        TEXT,
  zdy4        TEXT,
  zdy5        TEXT,
  zdy6        TEXT
);
-- Numbers are looked up on every create and update, and every record and report joins on them.
CREATE INDEX idx_contract_htbh ON contract (htbh);
-- The partner and salesperson sums join every paid number to its contract: this index holds
-- all that they read of it, so the join never fetches the wide rows.
CREATE INDEX idx_contract_number_sums ON contract (htbh, htjf, htyf, ywy, htfl, htje, money_type, sfklx);
-- The partner sums' first pages read the contracts in the order of their pairs of parties,
-- numbers in order within each pair, from this index alone.
CREATE INDEX idx_contract_party_sums ON contract (COALESCE(htjf, ''), COALESCE(htyf, ''), htbh, htjf, htyf, htfl, htje, money_type, sfklx);
-- And the salesperson sums' first pages, in the order of their salespersons.
CREATE INDEX idx_contract_salesperson_sums ON contract (COALESCE(ywy, ''), htbh, ywy, htfl, htje, money_type, sfklx);
-- The reminders look for contracts whose start or end day lies in the next days; the end
-- days carry the dates, so the reminders and the dashboard read their window in its order.
CREATE INDEX idx_contract_start_day ON contract (substr(start_date, 1, 10));
CREATE INDEX idx_contract_end_day ON contract (substr(end_date, 1, 10), end_date);
-- The ids alone, in order: a list page finds its ids here instead of stepping over the
-- wide rows of every page before it.
CREATE INDEX idx_contract_id ON contract (id);
-- The statistics count and sum the amounts by status, and the category chart counts by
-- category and department charts count by those, over every contract: these narrow indexes
-- answer them without the wide rows.
CREATE INDEX idx_contract_status_amount ON contract (htzt, htje);
CREATE INDEX idx_contract_category ON contract (htfl);
CREATE INDEX idx_contract_department ON contract (zrbm);
-- The dashboard reads the first unarchived past contracts by end day and counts the rest
-- from this small partial index alone.
CREATE INDEX idx_contract_unarchived_end ON contract (substr(end_date, 1, 10), end_date) WHERE COALESCE(htsfgd, 0) = 0;

CREATE TABLE contract_execution (
  id       INTEGER PRIMARY KEY AUTOINCREMENT,
  htbh     varchar(50),
  zxrq     DATE,
  htzxqksm TEXT,
  zxjd     varchar(50),
  zrr      varchar(50),
  lrr      varchar(50),
  lrrq     DATE,
  xgr      varchar(50),
  xgrq     DATE
);
CREATE INDEX idx_contract_execution_htbh ON contract_execution (htbh);

CREATE TABLE payment_history (
  id      INTEGER PRIMARY KEY AUTOINCREMENT,
  htbh    varchar(50),
  sfbh    varchar(50),
  jsfs    varchar(50),
  fpje    decimal(18,2),
  sjje    decimal(18,2),
  sfrq    DATE,
  remarks TEXT,
  lrr     varchar(50),
  lrrq    DATE,
  xgr     varchar(50),
  xgrq    DATE
);
-- The payment sums read the amounts per contract number from the index alone.
CREATE INDEX idx_payment_history_htbh ON payment_history (htbh, sjje, fpje);
-- The dashboard's paid total sums every payment in cents: here they are read from the index
-- instead of being worked out row by row (the amount itself makes the index cover the sum).
CREATE INDEX idx_payment_history_cents ON payment_history (CAST(ROUND(sjje * 100) AS INTEGER), sjje);
-- Each record's own number is looked up on every create and update, to refuse a repeat.
CREATE INDEX idx_payment_history_sfbh ON payment_history (sfbh);

CREATE TABLE contract_amendment (
  id      INTEGER PRIMARY KEY AUTOINCREMENT,
  htbh    varchar(50),
  bgbh    varchar(50),
  sqrq    DATE,
  sqr     varchar(50),
  bgxm    varchar(50),
  bgq     TEXT,
  bgh     TEXT,
  bgsm    TEXT,
  bgrq    DATE,
  pzr     varchar(50),
  pzrq    DATE,
  remarks TEXT,
  lrr     varchar(50),
  lrrq    DATE,
  xgr     varchar(50),
  xgrq    DATE
);
CREATE INDEX idx_contract_amendment_htbh ON contract_amendment (htbh);
CREATE INDEX idx_contract_amendment_bgbh ON contract_amendment (bgbh);

CREATE TABLE contract_breach (
  id      INTEGER PRIMARY KEY AUTOINCREMENT,
  htbh    varchar(50),
  wybh    varchar(50),
  dfdsr   varchar(100),
  htjd    varchar(50),
  wyje    decimal(18,2),
  wyyy    varchar(200),
  clcx    varchar(200),
  cljg    TEXT,
  wyksrq  DATE,
  wyjsrq  DATE,
  remarks TEXT,
  lrr     varchar(50),
  lrrq    DATE,
  xgr     varchar(50),
  xgrq    DATE
);
CREATE INDEX idx_contract_breach_htbh ON contract_breach (htbh);
CREATE INDEX idx_contract_breach_wybh ON contract_breach (wybh);
-- The dashboard groups breaches and claims by number (NULL and "" as one) in this order and
-- sums them from the index alone.
CREATE INDEX idx_contract_breach_number ON contract_breach (COALESCE(htbh, ''), htbh, wyje);

CREATE TABLE contract_claim (
  id      INTEGER PRIMARY KEY AUTOINCREMENT,
  htbh    varchar(50),
  spbh    varchar(50),
  sprq    DATE,
  spyj    varchar(200),
  spfs    varchar(100),
  spje    decimal(18,2),
  spyy    TEXT,
  remarks TEXT,
  lrr     varchar(50),
  lrrq    DATE,
  xgr     varchar(50),
  xgrq    DATE
);
CREATE INDEX idx_contract_claim_htbh ON contract_claim (htbh);
CREATE INDEX idx_contract_claim_spbh ON contract_claim (spbh);
CREATE INDEX idx_contract_claim_number ON contract_claim (COALESCE(htbh, ''), htbh, spje);

CREATE TABLE contract_attachments (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  contract_id INTEGER NOT NULL,
  file_path   varchar(500) NOT NULL
);
CREATE INDEX idx_contract_attachments_contract_id ON contract_attachments (contract_id);

CREATE TABLE fieldshow (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  t_name     TEXT,
  field_name TEXT,
  f_name     TEXT,
  is_show    INTEGER DEFAULT 0,
  f_width    INTEGER,
  index_id   INTEGER,
  align      TEXT
);
CREATE INDEX idx_fieldshow_t_name ON fieldshow (t_name, index_id);

CREATE TABLE partner_management (
  id      INTEGER PRIMARY KEY AUTOINCREMENT,
  dwbh    TEXT,
  dwmc    TEXT,
  pyjm    TEXT,
  flmc    TEXT,
  lxr     TEXT,
  lxdh    TEXT,
  mobile  TEXT,
  lxcz    TEXT,
  lxdz    TEXT,
  email   TEXT,
  yhzh    TEXT,
  gsfr    TEXT,
  shuihao TEXT,
  remarks TEXT
);

-- Reference data -------------------------------------------------------------------------------
-- The four trees keep a plain integer key: nothing stores their ids (contracts hold the names),
-- and each holds a root row of id 0 that no operation touches.

CREATE TABLE contract_category_set (
  id            INTEGER PRIMARY KEY,
  category_name TEXT,
  pyjm          TEXT,
  pid           INTEGER,
  haschild      INTEGER DEFAULT 0
);

CREATE TABLE liable_department_set (
  id          INTEGER PRIMARY KEY,
  depart_name TEXT,
  pyjm        TEXT,
  pid         INTEGER,
  haschild    INTEGER DEFAULT 0
);

CREATE TABLE project_type_set (
  id        INTEGER PRIMARY KEY,
  type_name TEXT,
  pyjm      TEXT,
  pid       INTEGER,
  haschild  INTEGER DEFAULT 0
);

CREATE TABLE partner_category_set (
  id           INTEGER PRIMARY KEY,
  partner_name TEXT,
  pyjm         TEXT,
  pid          INTEGER,
  haschild     INTEGER DEFAULT 0
);

CREATE TABLE status_set (
  id     INTEGER PRIMARY KEY AUTOINCREMENT,
  status TEXT
);

CREATE TABLE form_set (
  id   INTEGER PRIMARY KEY AUTOINCREMENT,
  form TEXT
);

CREATE TABLE performance_set (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  performance TEXT
);

CREATE TABLE currencytype_set (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  currencytype TEXT
);

CREATE TABLE payment_set (
  id      INTEGER PRIMARY KEY AUTOINCREMENT,
  payment TEXT
);

CREATE TABLE liable_party_set (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  liable_party TEXT,
  pyjm         TEXT
);

CREATE TABLE salesperson_set (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  salesperson TEXT,
  pyjm        TEXT
);

CREATE TABLE custom_field_set (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  field_name TEXT,
  old_name   TEXT,
  new_name   TEXT
);
