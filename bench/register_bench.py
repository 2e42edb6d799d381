#!/usr/bin/env python3
"""Times the program on a large register as a user feels it: over the loopback listener, beside
the same SQL run alone in SQLite on the same file, as ratios (the machine is shared; absolute
times move between runs, ratios much less).

    python3 bench/register_bench.py [--runs 40] [--seed 1] [--db PATH]
    python3 bench/register_bench.py --wrk [--repeat 3]   # throughput with wrk (Debian's wrk)
    python3 bench/register_bench.py --fresh              # each request the first read after a write
    python3 bench/register_bench.py --own-write          # each page right after the program's own write

Generates build/bench/register-<seed>.db with gen_register when it is missing, starts the headless
program on a copy of it in a temporary folder, and prints one table.
"""
import argparse
import concurrent.futures
import http.client
import json
import os
import shutil
import socket
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(TOP, "build")

# Keyword of the generator: one contract name in twenty holds it.
KEYWORD = "智慧"


def q(**params):
    return urllib.parse.urlencode(params)


# Each case: a request over the listener and the statements that answer it, run alone.
# The statements are the ones the list engine sends for that request.
LIST_COLUMNS = "SELECT * FROM contract"
CASES = [
    {
        "name": "contract list, page 1",
        "path": "/api/files/contract/list?" + q(pageNum=1, pageSize=20),
        "floor": [("SELECT count(*) FROM contract", []), (LIST_COLUMNS + " ORDER BY id LIMIT 20", [])],
    },
    {
        "name": "contract list, keyword",
        "path": "/api/files/contract/list?" + q(pageNum=1, pageSize=20, keyword=KEYWORD),
        "floor": [
            ("SELECT count(*) FROM contract WHERE (htbh LIKE ? OR htmc LIKE ?)", [f"%{KEYWORD}%"] * 2),
            (LIST_COLUMNS + " WHERE (htbh LIKE ? OR htmc LIKE ?) ORDER BY id LIMIT 20", [f"%{KEYWORD}%"] * 2),
        ],
    },
    {
        "name": "contract list, text + date range",
        "path": "/api/files/contract/list?"
        + q(pageNum=1, pageSize=20, htmc="采购", htqdrqBegin="2020-01-01", htqdrqEnd="2021-12-31"),
        "floor": [
            (
                "SELECT count(*) FROM contract WHERE (htmc LIKE ?) AND (substr(htqdrq, 1, 10) >= ?) "
                "AND (substr(htqdrq, 1, 10) <= ?)",
                ["%采购%", "2020-01-01", "2021-12-31"],
            ),
            (
                LIST_COLUMNS + " WHERE (htmc LIKE ?) AND (substr(htqdrq, 1, 10) >= ?) "
                "AND (substr(htqdrq, 1, 10) <= ?) ORDER BY id LIMIT 20",
                ["%采购%", "2020-01-01", "2021-12-31"],
            ),
        ],
    },
    {
        "name": "contract list, page 2,000",
        "path": "/api/files/contract/list?" + q(pageNum=2000, pageSize=20),
        "floor": [("SELECT count(*) FROM contract", []), (LIST_COLUMNS + " ORDER BY id LIMIT 20 OFFSET 39980", [])],
    },
    {"name": "statistics", "path": "/api/files/contract/statistics"},
    # As the home page asks: its table shows the first 100 urgent items.
    {"name": "dashboard", "path": "/api/files/contract/dashboard?" + q(days=30, urgentLimit=100)},
    {"name": "chart data (htfl)", "path": "/api/files/contract/getContractChartData?" + q(type="htfl")},
] + [
    # The reports' first pages; their floors are the statements the report engine runs for
    # the same request, captured by report_bench (the names are report_bench's).
    {"name": f"report {name}", "path": f"/api/chart/{key}/list?" + q(pageNum=1, pageSize=10, **extra), "report": name}
    for name, key, extra in (
        ("paymentInfo", "paymentInfo", {}),
        ("executionInfo", "executionInfo", {}),
        ("amendmentInfo", "amendmentInfo", {}),
        ("breachInfo", "breachInfo", {}),
        ("claimInfo", "claimInfo", {}),
        ("paymentSum", "paymentSum", {}),
        ("partnerSum", "partnerSum", {}),
        ("salespersonSum", "salespersonSum", {}),
        ("contractRemind ending", "contractRemind", {"remindType": "ending", "remindDays": 30}),
        ("contractRemind expiring", "contractRemind", {"remindType": "expiring", "remindDays": 30}),
    )
]

# The export of every contract in the shown layout, and the import of this many of them.
EXPORT_FORM = q(selections="all")
IMPORT_ROWS = 10000


def report_floors(db):
    """The statements each report page runs, by report_bench's case name."""
    out = subprocess.run(
        [os.path.join(BUILD, "bench", "report_bench"), db, "sql"], check=True, capture_output=True, text=True
    ).stdout
    floors = {}
    for line in out.splitlines():
        case = json.loads(line)
        floors[case["name"]] = [(sql, []) for sql in case["statements"]]
    return floors


# A port given with --port, else any free one.
PORT = None


def free_port():
    if PORT:
        return PORT
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Program:
    """The headless program in a folder of its own, on a copy of the register."""

    def __init__(self, db, binary=os.path.join(BUILD, "app", "cvcontract")):
        self.dir = tempfile.mkdtemp(prefix="cvbench-")
        shutil.copy(binary, os.path.join(self.dir, "cvcontract"))
        shutil.copy(db, os.path.join(self.dir, "cvcontract.db"))
        self.port = free_port()
        started = time.perf_counter()
        self.proc = subprocess.Popen(
            [os.path.join(self.dir, "cvcontract"), "--headless", "--port", str(self.port)],
            cwd=self.dir,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        while True:
            try:
                self.request("GET", "/api/getInfo", token=False)
                break
            except OSError:
                if self.proc.poll() is not None or time.perf_counter() - started > 30:
                    raise SystemExit("the program did not start")
                time.sleep(0.002)
        self.startup = time.perf_counter() - started
        reply = json.loads(
            self.request(
                "POST",
                "/api/login",
                json.dumps({"username": "admin", "password": "admin123", "code": "", "uuid": ""}),
                token=False,
            )[1]
        )
        self.token = reply["token"]

    def request(self, method, path, body=None, token=True, conn=None, content_type="application/json"):
        own = conn is None
        conn = conn or http.client.HTTPConnection("127.0.0.1", self.port, timeout=600)
        headers = {"Host": f"127.0.0.1:{self.port}"}
        if body is not None:
            headers["Content-Type"] = content_type
        if token:
            headers["Authorization"] = "Bearer " + self.token
        conn.request(method, path, body=body, headers=headers)
        reply = conn.getresponse()
        data = reply.read()
        if own:
            conn.close()
        return reply.status, data

    def memory(self):
        """Resident and peak resident size in MiB."""
        fields = {}
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        return int(fields["VmRSS"].split()[0]) / 1024, int(fields["VmHWM"].split()[0]) / 1024

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)
        shutil.rmtree(self.dir, ignore_errors=True)


def percentile(samples, p):
    s = sorted(samples)
    return s[min(len(s) - 1, int(round(p / 100 * (len(s) - 1))))]


def time_listener(program, case, runs, clients):
    """Latencies in ms of `runs` requests per client, on one keep-alive connection each."""

    def client(_):
        conn = http.client.HTTPConnection("127.0.0.1", program.port, timeout=600)
        out = []
        for _ in range(runs):
            t = time.perf_counter()
            status, body = program.request("GET", case["path"], conn=conn)
            out.append((time.perf_counter() - t) * 1000)
            if status != 200 or json.loads(body).get("code") != 200:
                raise RuntimeError(f"{case['name']}: {status} {body[:200]!r}")
        conn.close()
        return out

    with concurrent.futures.ThreadPoolExecutor(clients) as pool:
        return [ms for part in pool.map(client, range(clients)) for ms in part]


def time_beside_floor(program, case, db, runs, fresh=False):
    """Latencies in ms of one client's requests and of the case's statements alone, taken in
    turn (a request, then its statements), so that both see the same load of a shared machine.
    When `fresh`, another connection writes to the program's file before each request (not
    timed), so that nothing the program keeps while the data stamp holds can answer it."""
    conn = http.client.HTTPConnection("127.0.0.1", program.port, timeout=600)
    alone = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    writer = sqlite3.connect(os.path.join(program.dir, "cvcontract.db")) if fresh else None
    one, floor = [], []
    for _ in range(runs):
        if writer:
            writer.execute("INSERT INTO sys_oper_log (title) VALUES ('bench')")
            writer.commit()
        t = time.perf_counter()
        status, body = program.request("GET", case["path"], conn=conn)
        one.append((time.perf_counter() - t) * 1000)
        if status != 200 or json.loads(body).get("code") != 200:
            raise RuntimeError(f"{case['name']}: {status} {body[:200]!r}")
        if "floor" in case:
            t = time.perf_counter()
            for sql, args in case["floor"]:
                alone.execute(sql, args).fetchall()
            floor.append((time.perf_counter() - t) * 1000)
    conn.close()
    alone.close()
    if writer:
        writer.close()
    return one, floor


def time_export(program, path, runs):
    """Seconds of each download of every contract over the listener; the last one kept at path."""
    out = []
    for _ in range(runs):
        t = time.perf_counter()
        status, body = program.request(
            "POST", "/api/files/contract/export", EXPORT_FORM, content_type="application/x-www-form-urlencoded"
        )
        out.append(time.perf_counter() - t)
        if status != 200 or not body.startswith(b"PK"):
            raise RuntimeError(f"export: {status} {body[:200]!r}")
    with open(path, "wb") as f:
        f.write(body)
    return out


def time_cells_alone(book, runs):
    """Seconds and peak RSS (MiB) of libxlsxwriter writing the book's cells alone."""
    best, peak = 1e30, 0
    for _ in range(runs):
        out = subprocess.run(
            [os.path.join(BUILD, "bench", "excel_export_bench"), "--cells", book],
            check=True,
            capture_output=True,
            text=True,
        ).stdout.split()
        best, peak = min(best, float(out[0])), max(peak, int(out[1]) / 1024)
    return best, peak


def import_book(program, folder):
    """A workbook of IMPORT_ROWS new contracts: a page of the export, every number made new."""
    page = os.path.join(folder, "page.xlsx")
    status, body = program.request(
        "POST",
        "/api/files/contract/export",
        q(pageNum=1, pageSize=IMPORT_ROWS),
        content_type="application/x-www-form-urlencoded",
    )
    if status != 200 or not body.startswith(b"PK"):
        raise RuntimeError(f"export of a page: {status} {body[:200]!r}")
    with open(page, "wb") as f:
        f.write(body)
    path = os.path.join(folder, "import.xlsx")
    # openpyxl is Debian's (python3-openpyxl), which another python on the path may lack
    renumber = (
        "import openpyxl, sys\n"
        "book = openpyxl.load_workbook(sys.argv[1]); sheet = book.active\n"
        "number = [c.value for c in sheet[1]].index('合同编号') + 1\n"
        "for row in range(2, sheet.max_row + 1): sheet.cell(row, number).value = f'IMP-{row - 1:06d}'\n"
        "book.save(sys.argv[2]); print(sheet.max_row - 1)\n"
    )
    rows = subprocess.run(["/usr/bin/python3", "-c", renumber, page, path], check=True, capture_output=True, text=True)
    return path, int(rows.stdout)


def time_import(program, book):
    boundary = "----cvbench" + str(os.getpid())
    with open(book, "rb") as f:
        content = f.read()
    body = (
        f'--{boundary}\r\nContent-Disposition: form-data; name="file"; filename="import.xlsx"\r\n'
        "Content-Type: application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\r\n\r\n"
    ).encode() + content + f"\r\n--{boundary}--\r\n".encode()
    t = time.perf_counter()
    status, reply = program.request(
        "POST", "/api/files/contract/importData", body, content_type=f"multipart/form-data; boundary={boundary}"
    )
    seconds = time.perf_counter() - t
    answer = json.loads(reply)
    if status != 200 or answer.get("code") != 200:
        raise RuntimeError(f"import: {status} {reply[:300]!r}")
    return seconds, answer.get("msg")


# The requests of each page as its page sends them, each timed right after a write through the
# program's own routes; the floors are the statements that answer them, run alone.
CONTRACT_FILTERS = {
    "keyword": ({"keyword": KEYWORD}, "(htbh LIKE ? OR htmc LIKE ?)", [f"%{KEYWORD}%"] * 2),
    "text + date": (
        {"htmc": "采购", "htqdrqBegin": "2020-01-01", "htqdrqEnd": "2021-12-31"},
        "(htmc LIKE ?) AND (substr(htqdrq, 1, 10) >= ?) AND (substr(htqdrq, 1, 10) <= ?)",
        ["%采购%", "2020-01-01", "2021-12-31"],
    ),
}
CENTS = "COALESCE(SUM(CAST(ROUND(htje * 100) AS INTEGER)), 0)"


def own_write_cases():
    cases = [{"page": "contract list", **CASES[0]}]
    for name, (params, where, args) in CONTRACT_FILTERS.items():
        cases.append({"page": f"contract search, {name}", **CASES[1 if name == "keyword" else 2]})
        cases.append(
            {
                "page": f"contract search, {name}",
                "name": f"contract statistics, {name}",
                "path": "/api/files/contract/statistics?" + q(**params),
                # the three sums in one scan of the table
                "floor": [(f"SELECT htzt, count(*), {CENTS} FROM contract NOT INDEXED WHERE {where} GROUP BY htzt", args)],
            }
        )
    home = [{"name": "dashboard", "path": CASES[5]["path"]}]
    for dimension in ("htfl", "htzt", "zrbm"):
        home.append(
            {
                "name": f"chart data ({dimension})",
                "path": "/api/files/contract/getContractChartData?" + q(type=dimension),
                "floor": [(f"SELECT {dimension}, COUNT(*) FROM contract GROUP BY {dimension}", [])],
            }
        )
    home.append({"name": "operation log, 5 rows", "path": "/api/system/operlog/list?" + q(pageNum=1, pageSize=5)})
    cases += [{"page": "home page", **case} for case in home]
    cases += [{"page": "reports", **case} for case in CASES if "report" in case]
    return cases


class OwnWrites:
    """Writes through the program's own routes: a payment of 0.01 added to a contract with room
    under its amount, or that contract saved again with another remark."""

    def __init__(self, program, db):
        self.program, self.n = program, 0
        alone = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
        self.id, self.htbh = alone.execute(
            "SELECT c.id, c.htbh FROM contract c WHERE c.htje > 1000 + "
            "(SELECT COALESCE(SUM(sjje), 0) FROM payment_history p WHERE p.htbh = c.htbh) ORDER BY c.id LIMIT 1"
        ).fetchone()
        alone.close()
        status, body = program.request("GET", f"/api/files/contract/{self.id}")
        self.contract = json.loads(body)["data"]

    def payment(self):
        self.n += 1
        self.sfbh = f"BENCH-{os.getpid()}-{self.n}"
        body = {"htbh": self.htbh, "sfbh": self.sfbh, "jsfs": "银行转账", "sfrq": "2025-01-01", "fpje": "0.01", "sjje": "0.01"}
        return self.post("/api/files/paymentHistory/addPaymentHistory", body)

    def contract_update(self):
        self.n += 1
        return self.post("/api/files/contract/updateContract", {**self.contract, "remarks": f"bench {self.n}"})

    def post(self, path, body):
        t = time.perf_counter()
        status, reply = self.program.request("POST", path, json.dumps(body))
        ms = (time.perf_counter() - t) * 1000
        if status != 200 or json.loads(reply).get("code") != 200:
            raise RuntimeError(f"{path}: {status} {reply[:200]!r}")
        return ms


def timed_get(program, conn, case):
    t = time.perf_counter()
    status, body = program.request("GET", case["path"], conn=conn)
    ms = (time.perf_counter() - t) * 1000
    if status != 200 or json.loads(body).get("code") != 200:
        raise RuntimeError(f"{case['name']}: {status} {body[:200]!r}")
    return ms


def timed_floor(alone, case):
    if "floor" not in case:
        return None
    t = time.perf_counter()
    for sql, args in case["floor"]:
        alone.execute(sql, args).fetchall()
    return (time.perf_counter() - t) * 1000


def after_own_write(db, runs, only, binary):
    """Each page's requests right after a write through the program's own routes (a payment
    added, a contract updated), then asked again at once, beside their statements alone; the
    payment write itself beside its number check alone. p50 / p99 ms over `runs` rounds."""
    floors = report_floors(db)
    program = Program(db, binary)
    try:
        writes = OwnWrites(program, db)
        conn = http.client.HTTPConnection("127.0.0.1", program.port, timeout=600)
        alone = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
        stat = lambda ms: f"{statistics.median(ms):.1f} / {percentile(ms, 99):.1f}" if ms else ""
        print(f"register: {db}; {runs} rounds each, p50 / p99 ms (load {os.getloadavg()[0]:.1f})")
        print("| page | request | after a payment | after a contract update | asked again | SQL alone |")
        print("|---|---|---|---|---|---|", flush=True)
        paid, checks = [], []
        for case in own_write_cases():
            if only and only not in case["name"] and only not in case["page"]:
                continue
            if "report" in case:
                case["floor"] = floors[case["report"]]
            timed_get(program, conn, case)  # warm, and check the route exists
            after = {"payment": [], "update": []}
            again, floor = [], []
            for _ in range(runs):
                for kind, write in (("payment", writes.payment), ("update", writes.contract_update)):
                    ms = write()
                    if kind == "payment":
                        paid.append(ms)
                        t = time.perf_counter()
                        alone.execute("SELECT count(*) FROM payment_history WHERE sfbh = ?", [writes.sfbh]).fetchall()
                        checks.append((time.perf_counter() - t) * 1000)
                    after[kind].append(timed_get(program, conn, case))
                    again.append(timed_get(program, conn, case))
                    if (ms := timed_floor(alone, case)) is not None:
                        floor.append(ms)
            cells = (case["page"], case["name"], stat(after["payment"]), stat(after["update"]), stat(again), stat(floor))
            print("| " + " | ".join(cells) + " |", flush=True)
        print(f"| payment | the write itself | {stat(paid)} | | | {stat(checks)} (its number check) |")
        rss, peak = program.memory()
        print(f"resident memory after the cases {rss:.1f} MiB (peak {peak:.1f} MiB)", flush=True)
        conn.close()
        alone.close()
    finally:
        program.stop()


# The requests of the throughput table, small to large; the floor is the contract list's own pair.
WRK_CASES = [
    ("a static file (favicon)", "/favicon.ico"),
    ("GET /api/getInfo (login check + user)", "/api/getInfo"),
    ("operation-log list, 20 rows", "/api/system/operlog/list?" + q(pageNum=1, pageSize=20)),
    ("contract list, pageSize 1", "/api/files/contract/list?" + q(pageNum=1, pageSize=1)),
    ("contract list, pageSize 20", "/api/files/contract/list?" + q(pageNum=1, pageSize=20)),
]


def floor_pairs_per_second(db, seconds):
    """The contract list's two statements, alone on one connection: pairs per second."""
    alone = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    pairs, started = 0, time.perf_counter()
    while time.perf_counter() - started < seconds:
        for sql, args in CASES[0]["floor"]:
            alone.execute(sql, args).fetchall()
        pairs += 1
    rate = pairs / (time.perf_counter() - started)
    alone.close()
    return rate


def wrk(program, path, connections, seconds):
    """p50 in ms and requests per second of wrk on kept-alive connections."""
    out = subprocess.run(
        ["wrk", f"-t{connections}", f"-c{connections}", f"-d{seconds}s", "--latency",
         "-H", f"Host: 127.0.0.1:{program.port}", "-H", "Authorization: Bearer " + program.token,
         f"http://127.0.0.1:{program.port}{path}"],
        check=True, capture_output=True, text=True,
    ).stdout
    p50 = rate = None
    for line in out.splitlines():
        words = line.split()
        if words[:1] == ["50%"]:
            value = words[1]
            p50 = float(value[:-2]) / 1000 if value.endswith("us") else float(value[:-2]) if value.endswith("ms") else float(value[:-1]) * 1000
        if words[:1] == ["Requests/sec:"]:
            rate = float(words[1])
        if "Non-2xx" in line:
            raise RuntimeError(f"{path}: {line}")
    return p50, rate


def throughput(db, repeat, binary, seconds=3):
    """Each request at 1 and 8 connections, each run beside a floor run; medians of `repeat`."""
    program = Program(db, binary)
    try:
        print(f"register: {db}; medians of {repeat} runs, each beside the floor (load {os.getloadavg()[0]:.1f})")
        print("| request | 1 connection p50 | 8 connections requests/s | floor pairs/s | 8 connections / floor |")
        print("|---|---|---|---|---|", flush=True)
        for name, path in WRK_CASES:
            p50s, rates, floors = [], [], []
            for _ in range(repeat):
                floors.append(floor_pairs_per_second(db, seconds))
                p50s.append(wrk(program, path, 1, seconds)[0])
                rates.append(wrk(program, path, 8, seconds)[1])
            p50, rate, floor = statistics.median(p50s), statistics.median(rates), statistics.median(floors)
            print(f"| {name} | {p50:.2f} ms | {rate:,.0f} | {floor:,.0f} | {rate / floor:.2f}× |", flush=True)
    finally:
        program.stop()


# The pages of the soak: one is drawn at random for each of its reads.
SOAK_PAGES = [case["path"] for case in CASES] + [
    "/api/files/paymentHistory/list?" + q(pageNum=1, pageSize=10),
    "/api/system/operlog/list?" + q(pageNum=1, pageSize=5),
    "/api/files/contract/getContractChartData?" + q(type="htzt"),
    "/api/files/contract/getContractChartData?" + q(type="zrbm"),
]


def add_payment(program, conn, htbh, number):
    """One payment of 0.01 on the contract, through the program's own route."""
    body = json.dumps({"htbh": htbh, "sfbh": number, "sjje": "0.01", "fpje": "0.01", "sfrq": "2026-01-05"})
    status, reply = program.request("POST", "/api/files/paymentHistory/addPaymentHistory", body, conn=conn)
    if status != 200 or json.loads(reply).get("code") != 200:
        raise RuntimeError(f"payment: {status} {reply[:200]!r}")


def contract_numbers(db, count=2000):
    """Numbers of contracts with room for many more payments of 0.01."""
    sql = (
        "SELECT htbh FROM contract c WHERE htje - coalesce((SELECT sum(sjje) FROM payment_history p "
        "WHERE p.htbh = c.htbh), 0) > 1000 ORDER BY random() LIMIT ?"
    )
    with sqlite3.connect(f"file:{db}?mode=ro", uri=True) as alone:
        return [r[0] for r in alone.execute(sql, (count,))]


def soak(db, minutes, binary, seed=1):
    """A payment, then three random pages, over and over for `minutes`; resident memory sampled
    after every round, its highest and lowest of each minute printed."""
    import random

    rng = random.Random(seed)
    numbers = contract_numbers(db)
    program = Program(db, binary)
    try:
        rss, _ = program.memory()
        print(f"register: {db}; soak of {minutes} min: a payment, then three random pages")
        print(f"resident memory at start {rss:.1f} MiB (load {os.getloadavg()[0]:.1f})")
        print("| minute | rounds | round p50 ms | RSS highest / lowest MiB |")
        print("|---|---|---|---|", flush=True)
        conn = http.client.HTTPConnection("127.0.0.1", program.port, timeout=600)
        started = time.perf_counter()
        highest, rounds, times, samples, minute = [], 0, [], [], 1
        while minute <= minutes:
            t = time.perf_counter()
            add_payment(program, conn, rng.choice(numbers), f"SOAK-{os.getpid()}-{rounds}")
            for path in rng.sample(SOAK_PAGES, 3):
                status, body = program.request("GET", path, conn=conn)
                if status != 200 or json.loads(body).get("code") != 200:
                    raise RuntimeError(f"{path}: {status} {body[:200]!r}")
            times.append((time.perf_counter() - t) * 1000)
            samples.append(program.memory()[0])
            rounds += 1
            if time.perf_counter() - started >= minute * 60:
                highest.append(max(samples))
                print(f"| {minute} | {rounds} | {statistics.median(times):.1f} | {max(samples):.1f} / {min(samples):.1f} |",
                      flush=True)
                times, samples, minute = [], [], minute + 1
        conn.close()
        if len(highest) >= 5:
            last = max(highest[-10:])
            print(f"minute 5: {highest[4]:.1f} MiB at most; the last ten minutes' peak {last:.1f} MiB "
                  f"({(last / highest[4] - 1) * 100:+.1f} %); the whole run's peak {max(highest):.1f} MiB", flush=True)
    finally:
        program.stop()

# The home page's five requests, as the page fires them at once.
HOME_REQUESTS = [
    ("dashboard", "/api/files/contract/dashboard?" + q(days=30, urgentLimit=100)),
    ("chart htfl", "/api/files/contract/getContractChartData?" + q(type="htfl")),
    ("chart htzt", "/api/files/contract/getContractChartData?" + q(type="htzt")),
    ("chart zrbm", "/api/files/contract/getContractChartData?" + q(type="zrbm")),
    ("operation log, 5 rows", "/api/system/operlog/list?" + q(pageNum=1, pageSize=5)),
]
# The keyword search page's two requests, fired at once too.
KEYWORD_PAGE_REQUESTS = [
    ("contract list, keyword", "/api/files/contract/list?" + q(pageNum=1, pageSize=20, keyword=KEYWORD)),
    ("statistics, keyword", "/api/files/contract/statistics?" + q(keyword=KEYWORD)),
]
# Reports whose first page runs while getInfo and a kept page are asked.
LONG_REPORTS = ["partnerSum", "salespersonSum", "paymentSum", "paymentInfo"]
KEPT_PAGE = "/api/files/contract/list?" + q(pageNum=1, pageSize=20)


def timed_path(program, conn, path):
    t = time.perf_counter()
    status, body = program.request("GET", path, conn=conn)
    ms = (time.perf_counter() - t) * 1000
    if status != 200 or json.loads(body).get("code") != 200:
        raise RuntimeError(f"{path}: {status} {body[:200]!r}")
    return ms


def p50_p99(samples):
    return f"{statistics.median(samples):.1f} / {percentile(samples, 99):.1f}"


def page_at_once(program, numbers, rng, runs, page, requests):
    """Each of a page's requests, and the slowest of them, fired at once after a payment; then
    each alone after a payment."""
    conns = [http.client.HTTPConnection("127.0.0.1", program.port, timeout=600) for _ in requests]
    writer = http.client.HTTPConnection("127.0.0.1", program.port, timeout=600)
    together = {name: [] for name, _ in requests}
    slowest, alone = [], {name: [] for name, _ in requests}
    with concurrent.futures.ThreadPoolExecutor(len(requests)) as pool:
        for i in range(runs):
            add_payment(program, writer, rng.choice(numbers), f"AT-ONCE-{os.getpid()}-{page}-{i}")
            times = list(pool.map(lambda k: timed_path(program, conns[k], requests[k][1]), range(len(conns))))
            for (name, _), ms in zip(requests, times):
                together[name].append(ms)
            slowest.append(max(times))
        for i in range(runs):
            for k, (name, path) in enumerate(requests):
                add_payment(program, writer, rng.choice(numbers), f"ALONE-{os.getpid()}-{page}-{i}-{k}")
                alone[name].append(timed_path(program, conns[k], path))
    for c in conns + [writer]:
        c.close()
    print(f"{page}, after a payment ({runs} rounds), p50 / p99 ms")
    print(f"| request | the {len(requests)} at once | alone |")
    print("|---|---|---|")
    for name, _ in requests:
        print(f"| {name} | {p50_p99(together[name])} | {p50_p99(alone[name])} |")
    print(f"| all answered | {p50_p99(slowest)} | {p50_p99([sum(t) for t in zip(*alone.values())])} (their sum) |",
          flush=True)


def asked_during_report(program, numbers, rng, runs):
    """getInfo and a kept page asked while a report's first page runs, right after a payment."""
    report_conn, probe, second = (http.client.HTTPConnection("127.0.0.1", program.port, timeout=600) for _ in range(3))
    print(f"asked while a report's first page runs, after a payment ({runs} rounds), p50 / p99 ms")
    print("| report | the report | getInfo during it | a kept list page during it | getInfo alone |")
    print("|---|---|---|---|---|")
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        for name in LONG_REPORTS:
            path = f"/api/chart/{name}/list?" + q(pageNum=1, pageSize=10)
            report, info, kept, lone = [], [], [], []
            for i in range(runs):
                add_payment(program, probe, rng.choice(numbers), f"DURING-{os.getpid()}-{name}-{i}")
                timed_path(program, probe, KEPT_PAGE)  # read once after the write: kept from now on
                running = pool.submit(timed_path, program, report_conn, path)
                time.sleep(0.005)  # the report's statement has started
                page = pool.submit(timed_path, program, second, KEPT_PAGE)
                info.append(timed_path(program, probe, "/api/getInfo"))
                kept.append(page.result())
                report.append(running.result())
                lone.append(timed_path(program, probe, "/api/getInfo"))
            print(f"| {name} | {p50_p99(report)} | {p50_p99(info)} | {p50_p99(kept)} | {p50_p99(lone)} |", flush=True)
    for c in (report_conn, probe, second):
        c.close()


def concurrent_requests(db, runs, binary, seed=1):
    import random

    rng = random.Random(seed)
    numbers = contract_numbers(db)
    program = Program(db, binary)
    try:
        print(f"register: {db} (load {os.getloadavg()[0]:.1f})")
        page_at_once(program, numbers, rng, runs, "home page", HOME_REQUESTS)
        page_at_once(program, numbers, rng, runs, "keyword search page", KEYWORD_PAGE_REQUESTS)
        asked_during_report(program, numbers, rng, runs)
    finally:
        program.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, help="rounds of each case (40; with --own-write 30)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--db")
    parser.add_argument(
        "--only", help='time only the cases whose name holds this text ("export" and "import" name those two)'
    )
    parser.add_argument("--wrk", action="store_true", help="the throughput table with wrk instead")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument(
        "--fresh", action="store_true", help="each one-client request follows another connection's write"
    )
    parser.add_argument(
        "--own-write", action="store_true", help="each page's requests right after a payment or contract write of its own"
    )
    parser.add_argument(
        "--concurrent", action="store_true", help="the home page's requests at once, and getInfo during a report"
    )
    parser.add_argument(
        "--soak", type=float, metavar="MINUTES", help="a payment, then three random pages, for MINUTES; memory each minute"
    )
    parser.add_argument("--port", type=int, help="the port of the program (a free one when not given)")
    parser.add_argument("--program", default=os.path.join(BUILD, "app", "cvcontract"), help="the program to time")
    args = parser.parse_args()
    global PORT
    PORT = args.port

    db = args.db or os.path.join(BUILD, "bench", f"register-{args.seed}.db")
    if not os.path.exists(db):
        subprocess.run([os.path.join(BUILD, "bench", "gen_register"), db, "--seed", str(args.seed)], check=True)
    if args.wrk:
        return throughput(db, args.repeat, args.program)
    if args.own_write:
        return after_own_write(db, args.runs or 30, args.only, args.program)
    if args.soak:
        return soak(db, args.soak, args.program, args.seed)
    args.runs = args.runs or 40
    if args.concurrent:
        return concurrent_requests(db, args.runs, args.program, args.seed)

    floors = report_floors(db)
    program = Program(db, args.program)
    try:
        idle_rss, _ = program.memory()
        print(f"register: {db}")
        print(f"start-up to the first answer: {program.startup * 1000:.0f} ms; resident memory idle after start {idle_rss:.1f} MiB")
        print("| case | 1 client p50 / p95 ms | 8 clients p50 / p95 ms | SQL alone p50 ms | ratio |")
        print("|---|---|---|---|---|", flush=True)
        for case in CASES:
            if args.only and args.only not in case["name"]:
                continue
            if "report" in case:
                case["floor"] = floors[case["report"]]
            status, body = program.request("GET", case["path"])  # warm, and check the route exists
            if status != 200 or json.loads(body).get("code") != 200:
                print(f"| {case['name']} | not served | | | |", flush=True)
                continue
            one, floor = time_beside_floor(program, case, db, args.runs, args.fresh)
            eight = [] if args.fresh else time_listener(program, case, max(1, args.runs // 4), 8)
            p50 = statistics.median(one)
            cells = (
                case["name"],
                f"{p50:.2f} / {percentile(one, 95):.2f}",
                f"{statistics.median(eight):.2f} / {percentile(eight, 95):.2f}" if eight else "",
                f"{statistics.median(floor):.2f}" if floor else "",
                f"{p50 / statistics.median(floor):.2f}×" if floor else "",
            )
            print("| " + " | ".join(cells) + " |", flush=True)
        rss, peak = program.memory()
        print(f"resident memory after the cases {rss:.1f} MiB (peak {peak:.1f} MiB)", flush=True)
        wanted = lambda name: not args.only or args.only in name
        if wanted("export of every contract"):
            export_runs = max(1, args.runs // 10)
            book = os.path.join(program.dir, "export.xlsx")
            export = time_export(program, book, export_runs)
            after_rss, after_peak = program.memory()
            alone, alone_peak = time_cells_alone(book, export_runs)
            print(
                f"export of every contract: best {min(export):.2f} s of {export_runs} over the listener; "
                f"libxlsxwriter writing its cells alone {alone:.2f} s (peak {alone_peak:.1f} MiB); "
                f"ratio {min(export) / alone:.2f}×"
            )
            print(f"resident memory after the export: {after_rss:.1f} MiB (peak {after_peak:.1f} MiB)", flush=True)
        if wanted(f"import of {IMPORT_ROWS} contracts"):
            import_path, import_rows = import_book(program, program.dir)
            import_seconds, import_answer = time_import(program, import_path)
            print(
                f"import of {import_rows} contracts: {import_seconds:.2f} s, {import_rows / import_seconds:.0f} rows/s "
                f"({import_answer})"
            )
    finally:
        program.stop()


if __name__ == "__main__":
    sys.exit(main())
