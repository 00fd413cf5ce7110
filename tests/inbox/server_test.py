#!/usr/bin/env python3
"""The inbox as a client meets it, one case per run:

    server_test.py ZELVAN_INBOX EXAMPLES_FOLDER CASE [ZELVAN_JUDGE]

CASE is command_line, basics, limits, malformed, slow, kill, full_disk or offline. Exit 0 when the case
holds, 77 when it cannot run here (the reason on stdout), 1 otherwise. The server listens on
127.0.0.1 only; clients bind other loopback addresses to stand for other players."""
import concurrent.futures
import hashlib
import io
import os
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from inbox_client import (Inbox, Organiser, check, form_upload, loopback,  # noqa: E402
                          multipart, organiser_link, raw_exchange, request, upload, variant)

EXE, EXAMPLES, CASE = sys.argv[1], sys.argv[2], sys.argv[3]
JUDGE = sys.argv[4] if len(sys.argv) > 4 else None
CUP = os.path.join(EXAMPLES, "cup")


def recording(name):
    with open(os.path.join(CUP, name), "rb") as f:
        return f.read()


SCORING = recording("alice/run2.rec")     # 0:12,34, 100 points
WRONG_LEVEL = recording("bob/run1.rec")


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def case_basics(data):
    with Inbox(EXE, data, "--title", "Cup <1 May>") as inbox:
        port = inbox.port
        status, first = upload(port, "alice", SCORING)
        expect(status == 201, f"first upload: {status} {first}")
        expect(first["sha256"] == hashlib.sha256(SCORING).hexdigest(), first)
        expect(first["verdict"] == "scored" and first["points"] == 100, first)
        expect(first["place"] == 1, first)
        status, again = upload(port, "alice", SCORING)
        expect(status == 200 and again["receipt"] == first["receipt"], f"repeat: {status} {again}")

        status, headers, page = form_upload(port, "bob", "run1.rec", WRONG_LEVEL)
        text = page.decode()
        expect(status == 201, f"form upload: {status} {text}")
        for line in ("Level: qwquu001.lev", "Points: ERROR: WRONG LEVEL! NO POINTS!",
                     hashlib.sha256(WRONG_LEVEL).hexdigest(), "/receipts/"):
            expect(line in text, f"the answer page lacks {line!r}: {text}")
        expect("Cup &lt;1 May&gt;" in text, "the title is not escaped")
        receipt = headers["location"]
        status, _, later = request(port, "GET", receipt)
        expect(status == 200 and hashlib.sha256(WRONG_LEVEL).hexdigest() in later.decode(),
               f"receipt page: {status}")
        for name, value in (("content-security-policy", "default-src 'none'"),
                            ("x-content-type-options", "nosniff"),
                            ("referrer-policy", "no-referrer")):
            expect(value in headers.get(name, ""), f"{name}: {headers.get(name)}")

        # Refusals, each with its status and nothing stored.
        refusals = [
            ("a name with an escape", lambda: upload(port, "bob\x1b[2J", SCORING)[0], 400),
            ("a name of 41 characters", lambda: upload(port, "x" * 41, SCORING)[0], 400),
            ("a name with a slash", lambda: upload(port, "a/b", SCORING)[0], 400),
            ("no name", lambda: request(port, "POST", "/api/recordings", SCORING,
                                        {"Content-Type": "application/octet-stream"})[0], 400),
            ("an empty body", lambda: upload(port, "dave", b"")[0], 400),
            ("another type", lambda: request(port, "POST", "/api/recordings?player=dave",
                                             SCORING, {"Content-Type": "text/plain"})[0], 415),
            ("a file the window would not judge",
             lambda: form_upload(port, "dave", "run.txt", SCORING)[0], 422),
            ("a form without a name", lambda: form_upload(port, "", "run.rec", SCORING)[0], 400),
            ("an unknown receipt",
             lambda: request(port, "GET", "/receipts/0123456789abcdef0123456789abcdef")[0], 404),
            ("a path as receipt", lambda: request(port, "GET", "/receipts/../inbox.sqlite")[0],
             404),
            ("an unknown page", lambda: request(port, "GET", "/inbox.sqlite")[0], 404),
            ("GET on the upload", lambda: request(port, "GET", "/api/recordings")[0], 405),
            ("POST on a page", lambda: request(port, "POST", "/standings", b"x")[0], 405),
        ]
        for name, send, status in refusals:
            got = send()
            expect(got == status, f"{name}: {got}, expected {status}")
        status, _, page = request(port, "GET", "/")
        expect(status == 200 and b"multipart/form-data" in page, "the event page")
        status, _, page = request(port, "GET", "/standings")
        expect(status == 200 and b"alice" in page, "the standings page")
        db = sqlite3.connect(os.path.join(data, "inbox.sqlite"))
        players = sorted(r[0] for r in db.execute("SELECT player FROM submissions"))
        db.close()
        expect(players == ["alice", "bob"], f"stored submissions: {players}")
        log = inbox.stop()
        expect("stopping" in log, log)
    result = check(EXE, data)
    expect(result.returncode == 0, result.stderr)


def case_limits(data):
    with Inbox(EXE, data, "--max-upload-bytes", "65536", "--timeout", "2",
               "--connections-per-address", "4", "--uploads-per-minute", "5") as inbox:
        port = inbox.port
        # A declared length above the limit is answered before a byte of the body is sent.
        head = (b"POST /api/recordings?player=alice HTTP/1.1\r\nHost: x\r\n"
                b"Content-Type: application/octet-stream\r\nContent-Length: 10000000\r\n\r\n")
        started = time.monotonic()
        expect(raw_exchange(port, head, source="127.0.0.10") == 413, "declared length")
        expect(time.monotonic() - started < 1.5, "the 413 waited for the body")
        # The same with Expect: 100-continue, as curl sends it: no 100 comes first.
        expect(raw_exchange(port, head.replace(b"\r\n\r\n", b"\r\nExpect: 100-continue\r\n\r\n"),
                            source="127.0.0.10") == 413, "declared length with 100-continue")
        # A chunked body is counted as it comes.
        chunk = b"%x\r\n%s\r\n" % (16384, b"x" * 16384)
        chunked = (b"POST /api/recordings?player=alice HTTP/1.1\r\nHost: x\r\n"
                   b"Content-Type: application/octet-stream\r\nTransfer-Encoding: chunked\r\n\r\n"
                   + chunk * 5 + b"0\r\n\r\n")
        expect(raw_exchange(port, chunked, source="127.0.0.11") == 413, "chunked body")
        # A form above the limit too.
        content_type, body = multipart({"player": "alice"}, {"recording": ("a.rec", b"x" * 70000)})
        expect(request(port, "POST", "/recordings", body, {"Content-Type": content_type},
                       source="127.0.0.12")[0] == 413, "form above the limit")
        # A header block above the connection's memory.
        big = b"GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + b"a" * 65536 + b"\r\n\r\n"
        status = raw_exchange(port, big, source="127.0.0.13")
        expect(status is not None and 400 <= status < 500, f"header block: {status}")
        # An idle connection is closed after the timeout.
        with socket.create_connection(("127.0.0.1", port), timeout=10,
                                      source_address=("127.0.0.14", 0)) as idle:
            started = time.monotonic()
            closed = idle.recv(1) == b""
            expect(closed and time.monotonic() - started < 8, "the idle connection stayed open")
        # Four open connections from one address; the fifth is closed at once, while another
        # address is served.
        held = [socket.create_connection(("127.0.0.1", port), source_address=("127.0.0.15", 0))
                for _ in range(4)]
        try:
            time.sleep(0.2)
            expect(raw_exchange(port, b"GET / HTTP/1.1\r\nHost: x\r\n\r\n", source="127.0.0.15",
                                timeout=3) is None, "a fifth connection from one address")
            expect(request(port, "GET", "/", source="127.0.0.16")[0] == 200,
                   "another address while one is at its limit")
        finally:
            for s in held:
                s.close()
        # Uploads per minute from one address.
        for n in range(5):
            status, _ = upload(port, "erin", variant(SCORING, n), source="127.0.0.17")
            expect(status == 201, f"upload {n}: {status}")
        status, headers, _ = request(port, "POST", "/api/recordings?player=erin",
                                     variant(SCORING, 9),
                                     {"Content-Type": "application/octet-stream"},
                                     source="127.0.0.17")
        expect(status == 429 and int(headers.get("retry-after", "0")) >= 1,
               f"sixth upload: {status} {headers}")
        expect(upload(port, "erin", variant(SCORING, 9), source="127.0.0.18")[0] == 201,
               "another address keeps its own count")
        expect(inbox.alive(), "the server ended")


# Requests that break the protocol, each answered 4xx. The library treats three kinds
# otherwise, and the server cannot change that without parsing HTTP itself: a request line it
# cannot split into method, target and version ends the connection with no answer; an HTTP
# version it does not speak gets 505; a header value holding a NUL byte is read up to that
# byte, as if it ended there. None of them stops the server.
FORM_CUT_SHORT = (b"--BOUNDARY1\r\nContent-Disposition: form-data; name=\"player\"\r\n\r\n"
                  b"alice\r\n--BOUNDARY1\r\nContent-Disposition: form-data; name=\"recor")
CLOSED_UNANSWERED = {"garbage", "a space in the path"}
VERSION_REFUSED = {"unknown version"}
READ_UP_TO_NUL = {"a NUL in a header", "a NUL in the type"}
MALFORMED = [
    ("garbage", b"\x00\x01\x02 hello\r\n\r\n"),
    ("no version", b"GET /\r\n\r\n"),
    ("unknown version", b"GET / HTTP/9.9\r\nHost: x\r\n\r\n"),
    ("HTTP/1.1 without Host", b"GET / HTTP/1.1\r\n\r\n"),
    ("a space in the path", b"GET /a b HTTP/1.1\r\nHost: x\r\n\r\n"),
    ("a header without a colon", b"GET / HTTP/1.1\r\nHost: x\r\nNoColon\r\n\r\n"),
    ("a NUL in a header", b"GET / HTTP/1.1\r\nHost: x\r\nX-A: a\x00b\r\n\r\n"),
    ("a NUL in the type",
     b"POST /api/recordings?player=a HTTP/1.1\r\nHost: x\r\n"
     b"Content-Type: application/octet-stream\x00x\r\nContent-Length: 3\r\n\r\nabc"),
    ("two hosts", b"GET / HTTP/1.1\r\nHost: x\r\nHost: y\r\n\r\n"),
    ("a length that is no number",
     b"POST /api/recordings?player=a HTTP/1.1\r\nHost: x\r\n"
     b"Content-Type: application/octet-stream\r\nContent-Length: ten\r\n\r\n"),
    ("a negative length",
     b"POST /api/recordings?player=a HTTP/1.1\r\nHost: x\r\n"
     b"Content-Type: application/octet-stream\r\nContent-Length: -5\r\n\r\n"),
    ("a length beyond 64 bits",
     b"POST /api/recordings?player=a HTTP/1.1\r\nHost: x\r\n"
     b"Content-Type: application/octet-stream\r\nContent-Length: 99999999999999999999999\r\n\r\n"),
    ("two lengths",
     b"POST /api/recordings?player=a HTTP/1.1\r\nHost: x\r\n"
     b"Content-Type: application/octet-stream\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd"),
    ("a bad chunk size",
     b"POST /api/recordings?player=a HTTP/1.1\r\nHost: x\r\n"
     b"Content-Type: application/octet-stream\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n"),
    ("length and chunked",
     b"POST /api/recordings?player=a HTTP/1.1\r\nHost: x\r\n"
     b"Content-Type: application/octet-stream\r\nContent-Length: 5\r\n"
     b"Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n"),
    ("a form without a boundary",
     b"POST /recordings HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data\r\n"
     b"Content-Length: 4\r\n\r\nabcd"),
    ("a form cut short",
     b"POST /recordings HTTP/1.1\r\nHost: x\r\n"
     b"Content-Type: multipart/form-data; boundary=BOUNDARY1\r\n"
     b"Content-Length: %d\r\n\r\n" % len(FORM_CUT_SHORT) + FORM_CUT_SHORT),
    ("a form that is not multipart",
     b"POST /recordings HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
     b"Content-Length: 11\r\n\r\nplayer=anne"),
    ("a NUL in the player", b"POST /api/recordings?player=a%00b HTTP/1.1\r\nHost: x\r\n"
     b"Content-Type: application/octet-stream\r\nContent-Length: 3\r\n\r\nabc"),
    ("bytes that are not UTF-8 in the player",
     b"POST /api/recordings?player=%ff%fe HTTP/1.1\r\nHost: x\r\n"
     b"Content-Type: application/octet-stream\r\nContent-Length: 3\r\n\r\nabc"),
    ("a path above the root", b"GET /../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n"),
    ("an encoded path above the root", b"GET /receipts/%2e%2e%2finbox.sqlite HTTP/1.1\r\nHost: x\r\n\r\n"),
    ("an unknown method", b"BREW / HTTP/1.1\r\nHost: x\r\n\r\n"),
    ("a URL of 100 KiB", b"GET /" + b"a" * 102400 + b" HTTP/1.1\r\nHost: x\r\n\r\n"),
]


def case_malformed(data):
    with Inbox(EXE, data, "--uploads-per-minute", "0") as inbox:
        for n, (name, raw) in enumerate(MALFORMED):
            status = raw_exchange(inbox.port, raw, source=loopback(n), shut_write=False)
            if name in CLOSED_UNANSWERED:
                expected = status is None
            elif name in VERSION_REFUSED:
                expected = status == 505
            elif name in READ_UP_TO_NUL:
                expected = status is not None and status < 500
            else:
                expected = status is not None and 400 <= status < 500
            expect(expected, f"{name}: answered {status}")
            expect(inbox.alive(), f"the server ended after {name}")
        # A form with two files is refused too, and nothing was stored by any of them.
        boundary = "BOUNDARY2"
        body = (b"--BOUNDARY2\r\nContent-Disposition: form-data; name=\"player\"\r\n\r\nanne\r\n"
                b"--BOUNDARY2\r\nContent-Disposition: form-data; name=\"recording\"; "
                b"filename=\"a.rec\"\r\n\r\n" + SCORING + b"\r\n--BOUNDARY2\r\n"
                b"Content-Disposition: form-data; name=\"recording\"; filename=\"b.rec\"\r\n\r\n"
                + WRONG_LEVEL + b"\r\n--BOUNDARY2--\r\n")
        status = request(inbox.port, "POST", "/recordings", body,
                         {"Content-Type": "multipart/form-data; boundary=" + boundary})[0]
        expect(status == 400, f"a form with two files: {status}")
        expect(request(inbox.port, "GET", "/")[0] == 200, "the server no longer answers")
    db = sqlite3.connect(os.path.join(data, "inbox.sqlite"))
    stored = [row for row in db.execute("SELECT player, size FROM submissions JOIN recordings "
                                        "USING (sha256)")]
    db.close()
    # Only the request whose type was read up to its NUL is a whole upload.
    expect(stored == [("a", 3)], f"malformed requests were stored: {stored}")


def case_slow(data):
    # 200 connections that send a request one byte a second, from 20 addresses (10 each, under
    # the per-address limit), while a player on another address uploads.
    with Inbox(EXE, data, "--uploads-per-minute", "0", "--timeout", "30") as inbox:
        port = inbox.port
        request_bytes = (b"POST /api/recordings?player=slow HTTP/1.1\r\nHost: x\r\n"
                         b"Content-Type: application/octet-stream\r\nContent-Length: 1000\r\n\r\n")
        slow = []
        for n in range(200):
            s = socket.create_connection(("127.0.0.1", port), timeout=5,
                                         source_address=("127.0.1.%d" % (n // 10 + 2), 0))
            slow.append(s)
        try:
            worst = 0.0
            for second in range(5):
                for s in slow:
                    s.send(request_bytes[second:second + 1])
                started = time.monotonic()
                status, answer = upload(port, "frank", variant(SCORING, second),
                                        source="127.0.2.2", timeout=5)
                worst = max(worst, time.monotonic() - started)
                expect(status == 201, f"upload among slow clients: {status} {answer}")
                time.sleep(max(0.0, 1.0 - (time.monotonic() - started)))
            expect(worst < 1.0, f"an upload among 200 slow clients took {worst:.2f} s")
            print(f"slowest upload among 200 slow clients: {worst * 1000:.0f} ms")
        finally:
            for s in slow:
                s.close()
        expect(inbox.alive(), "the server ended")


def case_kill(data):
    total, workers = 1000, 100
    options = ("--uploads-per-minute", "0", "--connections-per-address", "64")
    acknowledged = []
    lock = threading.Lock()
    inbox = Inbox(EXE, data, *options).start()
    port = inbox.port

    def send(n):
        payload = variant(SCORING if n % 3 else WRONG_LEVEL, n)
        player = "player%02d" % (n % 40)
        try:
            status, answer = upload(port, player, payload, source=loopback(n % 20), timeout=20)
        except (OSError, ValueError):
            return
        if status in (200, 201):
            with lock:
                acknowledged.append((player, hashlib.sha256(payload).hexdigest(), answer))

    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        futures = [pool.submit(send, n) for n in range(total)]
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            with lock:
                if len(acknowledged) >= total // 3:
                    break
            time.sleep(0.01)
        inbox.process.kill()  # SIGKILL: no chance to finish anything
        inbox.process.wait(timeout=30)
        concurrent.futures.wait(futures, timeout=120)
    inbox.process.stdout.close()
    inbox.process.stderr.close()
    expect(len(acknowledged) >= total // 3, f"only {len(acknowledged)} uploads answered")
    with Inbox(EXE, data, *options) as restarted:
        for player, sha256, answer in acknowledged:
            expect(answer["sha256"] == sha256, answer)
            status, _, page = request(restarted.port, "GET", answer["receipt"])
            expect(status == 200 and sha256 in page.decode() and player in page.decode(),
                   f"an acknowledged upload is lost: {answer}")
        restarted.stop()
    db = sqlite3.connect(os.path.join(data, "inbox.sqlite"))
    rows = {(p, s): (v, pts) for p, s, v, pts in db.execute(
        "SELECT player, sha256, verdict, points FROM submissions JOIN recordings USING (sha256)")}
    db.close()
    for player, sha256, answer in acknowledged:
        expect(rows.get((player, sha256)) == (answer["verdict"], answer["points"]),
               f"stored {rows.get((player, sha256))}, answered {answer}")
    expect(not os.listdir(os.path.join(data, "incoming")), "half-stored uploads remain")
    result = check(EXE, data)
    expect(result.returncode == 0, result.stdout + result.stderr)
    print(f"{len(acknowledged)} of {total} uploads acknowledged before kill -9; all there, "
          f"{len(rows)} in all; check: {result.stdout.strip()}")


def case_full_disk(data):
    if os.geteuid() != 0:
        print("skipped: making a small file system for the test needs root")
        return 77
    mount = tempfile.mkdtemp(prefix="zelvan-inbox-full-")
    made = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m,mode=0700", "tmpfs", mount],
                          capture_output=True, text=True)
    if made.returncode != 0:
        os.rmdir(mount)
        print("skipped: this system cannot mount a small tmpfs: " + made.stderr.strip())
        return 77
    try:
        store = os.path.join(mount, "data")
        with Inbox(EXE, store, "--uploads-per-minute", "0") as inbox:
            port = inbox.port
            status, stored = upload(port, "gina", SCORING)
            expect(status == 201, f"before the disk is full: {status}")
            # Fill what is left.
            with open(os.path.join(mount, "filler"), "wb") as filler:
                try:
                    while True:
                        filler.write(b"\0" * 65536)
                        filler.flush()
                except OSError:
                    pass
            for n in range(3):
                status, answer = upload(port, "gina", variant(SCORING, 100 + n))
                expect(status == 507, f"a full disk answered {status} {answer}")
                status, _, page = form_upload(port, "hal", "run.rec", variant(SCORING, 200 + n))
                expect(status == 507 and b"no room" in page, f"the form on a full disk: {status}")
            expect(request(port, "GET", "/")[0] == 200, "the event page on a full disk")
            expect(request(port, "GET", stored["receipt"])[0] == 200, "a receipt on a full disk")
            expect(request(port, "GET", "/standings")[0] == 200, "the standings on a full disk")
            expect(not os.listdir(os.path.join(store, "incoming")), "half-stored uploads")
            os.remove(os.path.join(mount, "filler"))
            status, _ = upload(port, "gina", variant(SCORING, 300))
            expect(status == 201, f"once there is room again: {status}")
            inbox.stop()
        names = sorted(os.listdir(os.path.join(store, "recordings")))
        expect(len(names) == 2, f"stored files: {names}")
        result = check(EXE, store)
        expect(result.returncode == 0, result.stdout + result.stderr)
    finally:
        subprocess.run(["umount", mount], check=False)
        os.rmdir(mount)


def case_offline(data):
    # The organiser's export, unpacked and judged offline, gives the inbox's standings.
    if JUDGE is None:
        print("skipped: no zelvan-judge to compare with")
        return 77
    with Inbox(EXE, data, "--uploads-per-minute", "0") as inbox:
        for player in ("alice", "bob", "carol"):
            for name in sorted(os.listdir(os.path.join(CUP, player))):
                if name.endswith(".rec"):
                    status, _ = upload(inbox.port, player, recording(f"{player}/{name}"))
                    expect(status == 201, f"{player}/{name}: {status}")
        upload(inbox.port, "dave", variant(SCORING, 1))
        desk = Organiser(inbox.port, inbox.link)
        dave = submission_ids(data)[("dave", hashlib.sha256(variant(SCORING, 1)).hexdigest())]
        expect(desk.post(f"/organiser/submissions/{dave}/disqualify",
                         {"reason": "copied"})[0] == 303, "disqualifying")
        status, _, inbox_csv = request(inbox.port, "GET", "/standings.csv")
        expect(status == 200, f"/standings.csv: {status}")
        status, headers, archive = desk.get("/export")
        expect(status == 200 and headers["content-type"] == "application/zip",
               f"/export: {status} {headers}")
        inbox.stop()
    unpacked = os.path.join(data, "unpacked")
    with zipfile.ZipFile(io.BytesIO(archive)) as zipped:
        for name in zipped.namelist():
            expect(name.startswith("zelvancup-export/") and ".." not in name.split("/"), name)
        zipped.extractall(unpacked)
    root = os.path.join(unpacked, "zelvancup-export")
    sums = subprocess.run(["sha256sum", "--quiet", "-c", "SHA256SUMS"], cwd=root,
                          capture_output=True, text=True, timeout=60)
    expect(sums.returncode == 0, sums.stdout + sums.stderr)
    with open(os.path.join(root, "standings.csv"), "rb") as f:
        expect(f.read() == inbox_csv, "the export's standings.csv is not the inbox's")
    expect(os.listdir(os.path.join(root, "disqualified")) == ["dave"] and
           not os.path.exists(os.path.join(root, "recordings", "dave")), "dave set apart")

    help_text = subprocess.run([JUDGE, "--help"], capture_output=True, text=True).stdout
    if "--by-player" in help_text:
        judged = subprocess.run([JUDGE, "--rank", "--by-player", "--format", "csv",
                                 "recordings"], cwd=root, capture_output=True, timeout=60)
        expect(judged.returncode == 0, judged.stderr)
        expect(judged.stdout == inbox_csv,
               f"offline:\n{judged.stdout.decode()}\ninbox:\n{inbox_csv.decode()}")
        return 0
    # A judge that ranks runs only: each player's first run in its ranking is, but for the
    # place, the player's row in the inbox's standings.
    judged = subprocess.run([JUDGE, "--rank", "--format", "csv", "recordings"], cwd=root,
                            capture_output=True, timeout=60)
    expect(judged.returncode == 0, judged.stderr)

    def rows(text):
        lines = text.decode("utf-8-sig").splitlines()
        return lines[0], [line.split(",", 1)[1] for line in lines[1:]]

    judge_header, judge_rows = rows(judged.stdout)
    inbox_header, inbox_rows = rows(inbox_csv)
    expect(judge_header == inbox_header, f"{judge_header} against {inbox_header}")
    firsts = []
    for row in judge_rows:
        player = row.split("/")[1]
        if player not in (first.split("/")[1] for first in firsts):
            firsts.append(row)
    expect(sorted(firsts) == sorted(inbox_rows),
           f"offline:\n{judged.stdout.decode()}\ninbox:\n{inbox_csv.decode()}")
    return 0


def case_command_line(data):
    def run(*arguments):
        return subprocess.run([EXE, *arguments], capture_output=True, text=True, timeout=30)

    result = run("--help")
    expect(result.returncode == 0 and result.stdout.startswith("Usage: zelvan-inbox COMMAND"),
           result.stdout)
    expect(run("--version").stdout.startswith("zelvan-inbox "), "--version")
    for arguments, words in ((["serve"], "--data"), (["publish", "--data", data], "publish"),
                             (["serve", "--data", data, "--listen", "localhost:80"], "--listen"),
                             (["serve", "--data", data, "--timeout", "0"], "--timeout")):
        result = run(*arguments)
        expect(result.returncode == 2 and words in result.stderr,
               f"{arguments}: {result.returncode} {result.stderr}")
    result = run("check", "--data", data)
    expect(result.returncode == 2 and "no inbox database" in result.stderr, result.stderr)
    # A port that is taken: said, exit 2, and the data folder was made all the same.
    with socket.socket() as taken:
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        port = taken.getsockname()[1]
        result = subprocess.run([EXE, "serve", "--data", data, "--listen", f"127.0.0.1:{port}"],
                                capture_output=True, text=True, timeout=30)
    expect(result.returncode == 2 and "cannot listen" in result.stderr, result.stderr)
    # A data folder that cannot be made.
    blocker = os.path.join(os.path.dirname(data), "file")
    open(blocker, "w").close()
    result = run("serve", "--data", os.path.join(blocker, "data"), "--listen", "127.0.0.1:0")
    expect(result.returncode == 2 and "cannot use the data folder" in result.stderr,
           result.stderr)


def submission_ids(data):
    db = sqlite3.connect(os.path.join(data, "inbox.sqlite"))
    ids = {(p, s): i for i, p, s in db.execute("SELECT id, player, sha256 FROM submissions")}
    db.close()
    return ids


def case_desk(data):
    with Inbox(EXE, data, "--title", "Desk cup", "--uploads-per-minute", "0") as inbox:
        port = inbox.port
        expect(inbox.link is not None, "no link at the first start")
        # Every organiser's page needs a session; a GET of one changes nothing.
        for path in ("/organiser", "/export", "/organiser/submissions/1",
                     "/organiser/submissions/1/recording"):
            expect(request(port, "GET", path)[0] == 403, f"{path} without a session")
        desk = Organiser(port, inbox.link)
        cookie = desk.set_cookie.lower()
        for attribute in ("httponly", "samesite=strict", "max-age=604800", "path=/"):
            expect(attribute in cookie, f"the cookie lacks {attribute}: {desk.set_cookie}")
        expect("secure" not in cookie, f"Secure over plain http: {desk.set_cookie}")
        # The link is used up.
        token = inbox.link.rsplit("/", 1)[1]
        expect(request(port, "GET", "/sign-in/" + token)[0] == 403, "the link works twice")
        again = request(port, "POST", "/sign-in", "token=" + token,
                        {"Content-Type": "application/x-www-form-urlencoded"})
        expect(again[0] == 403 and "set-cookie" not in again[1], "the link signs in twice")

        status, first = upload(port, "alice", SCORING)
        expect(status == 201, f"upload: {status}")
        upload(port, "bob", SCORING)             # the same bytes from another player
        upload(port, "bob", variant(SCORING, 1))
        ids = submission_ids(data)
        alice = ids[("alice", first["sha256"])]
        status, _, page = desk.get("/organiser")
        expect(status == 200 and first["sha256"].encode() in page, "the desk lists the upload")
        expect(b"Same recording as" in page and page.count(b"bob") >= 2, "no same-recording mark")
        status, _, page = desk.get("/organiser?player=bob")
        expect(b"2 submissions of bob" in page, "the filter")

        # A change without the form's token, or from another site, is refused and does nothing.
        for name, response in (
                ("no token", desk.post(f"/organiser/submissions/{alice}/disqualify",
                                       {"reason": "x"}, token=False)),
                ("a wrong token", desk.post(f"/organiser/submissions/{alice}/disqualify",
                                            {"reason": "x", "form_token": "0" * 64},
                                            token=False)),
                ("another origin", desk.post(f"/organiser/submissions/{alice}/disqualify",
                                             {"reason": "x"},
                                             headers={"Origin": "http://127.0.0.1:1"})),
                ("another site, by a browser's word", desk.post(
                    "/organiser/close-now", headers={"Origin": "null",
                                                     "Sec-Fetch-Site": "cross-site"})),
                ("no session", request(port, "POST", "/organiser/close-now",
                                       "form_token=" + desk.token,
                                       {"Content-Type": "application/x-www-form-urlencoded"}))):
            expect(response[0] == 403, f"{name}: {response[0]}")
        expect(b"alice" in request(port, "GET", "/standings.csv")[2], "a refused change acted")
        own = desk.post(f"/organiser/submissions/{alice}/disqualify", {"reason": "copied run"},
                        headers={"Origin": f"http://127.0.0.1:{port}"})
        expect(own[0] == 303, f"disqualifying from the inbox's own page: {own[0]}")
        status, _, receipt = request(port, "GET", first["receipt"])
        expect(b"Disqualified by the organiser: copied run" in receipt, "the receipt")
        csv = request(port, "GET", "/standings.csv")[2]
        expect(b"alice" not in csv, f"a disqualified run is ranked: {csv}")
        # Shown as such on the page, apart from the ranking; left out of the judge's formats.
        page = request(port, "GET", "/standings")[2]
        expect(b"Disqualified by the organiser: copied run" in page and
               f"disqualified/alice/{first['sha256']}.rec".encode() in page, page)
        expect(b"copied run" not in request(port, "GET", "/standings.md")[2], "markdown")
        expect(desk.post(f"/organiser/submissions/{alice}/restore")[0] == 303, "restoring")
        expect(b"alice" in request(port, "GET", "/standings.csv")[2], "restored run unranked")

        # The standings revalidate by their ETag, in every format.
        for path in ("/standings", "/standings.csv", "/standings.json", "/standings.md"):
            status, headers, _ = request(port, "GET", path)
            etag = headers.get("etag", "")
            expect(status == 200 and etag and headers["cache-control"] == "no-cache",
                   f"{path}: {status} {headers}")
            status, _, body = request(port, "GET", path, headers={"If-None-Match": etag})
            expect(status == 304 and body == b"", f"{path} revalidated: {status}")
        status, headers, _ = request(port, "GET", "/standings")
        policy = headers["content-security-policy"]
        expect("default-src 'none'" in policy and "unsafe-inline" not in policy and
               "form-action 'self'" in policy and "frame-ancestors 'none'" in policy, policy)

        # A download is a file to save, never a page.
        status, headers, body = desk.get(f"/organiser/submissions/{alice}/recording")
        expect(status == 200 and body == SCORING, f"download: {status}")
        expect(headers["content-type"] == "application/octet-stream", headers)
        expect(headers["content-disposition"].startswith(
            f'attachment; filename="{first["sha256"]}.rec"'), headers["content-disposition"])

        # Closing: uploads refused with a clear answer, receipts still shown.
        expect(desk.post("/organiser/close-now")[0] == 303, "closing")
        status, answer = upload(port, "carol", variant(SCORING, 2))
        expect(status == 403 and "closed" in answer["error"], f"upload when closed: {status}")
        status, _, page = form_upload(port, "carol", "run.rec", variant(SCORING, 3))
        expect(status == 403 and b"The event is closed" in page, f"form when closed: {status}")
        expect(b"The event is closed" not in request(port, "GET", "/")[2] and
               b"Closed since" in request(port, "GET", "/")[2], "the event page when closed")
        expect(request(port, "GET", first["receipt"])[0] == 200, "a receipt after closing")
        # A window in the future: not open yet.
        status, _, _ = desk.post("/organiser/event", {"title": "Desk cup <2>",
                                                      "opens_at": "2099-01-01T10:00",
                                                      "closes_at": "2099-01-02T10:00"})
        expect(status == 303, f"setting the window: {status}")
        status, answer = upload(port, "carol", variant(SCORING, 4))
        expect(status == 403 and "not open yet" in answer["error"], f"before opening: {answer}")
        bad = desk.post("/organiser/event", {"title": "x", "opens_at": "2099-01-02T10:00",
                                             "closes_at": "2099-01-01T10:00"})
        expect(bad[0] == 400 and b"must come after" in bad[2], f"a window backwards: {bad[0]}")
        expect(desk.post("/organiser/open-now")[0] == 303, "opening")
        expect(upload(port, "carol", variant(SCORING, 5))[0] == 201, "upload after opening")
        expect(b"Desk cup &lt;2&gt;" in request(port, "GET", "/")[2], "the new title")

        # A new link from the command line ends the session at once.
        link = organiser_link(EXE, data, f"http://127.0.0.1:{port}")
        expect(desk.get("/organiser")[0] == 403, "the old session still works")
        expect(Organiser(port, link).get("/organiser")[0] == 200, "the new link")
        inbox.stop()
    db = sqlite3.connect(os.path.join(data, "inbox.sqlite"))
    changes = [row[0] for row in db.execute("SELECT what FROM organiser_changes ORDER BY id")]
    db.close()
    for what in ("signed in", "disqualified submission", "restored submission", "event:",
                 "every session ended"):
        expect(any(what in change for change in changes), f"no change recorded: {what}")
    expect(check(EXE, data).returncode == 0, "check")


def case_proxy(data):
    # Behind a TLS proxy: the cookie is Secure, and the origin is the https one.
    with Inbox(EXE, data, "--trust-proxy") as inbox:
        port = inbox.port
        token = inbox.link.rsplit("/", 1)[1]
        proxy = {"X-Forwarded-Proto": "https", "X-Forwarded-For": "203.0.113.9",
                 "Host": "cup.example.org", "Content-Type": "application/x-www-form-urlencoded"}
        status, _, _ = request(port, "POST", "/sign-in", "token=" + token,
                               {**proxy, "Origin": "http://cup.example.org"})
        expect(status == 403, f"an http origin behind an https proxy: {status}")
        status, headers, _ = request(port, "POST", "/sign-in", "token=" + token,
                                     {**proxy, "Origin": "https://cup.example.org"})
        expect(status == 303 and "; Secure" in headers.get("set-cookie", ""),
               f"over https: {status} {headers}")
    # The players' form from another site is refused; curl, which sends no Origin, is served.
    with Inbox(EXE, data) as inbox:
        content_type, body = multipart({"player": "eve"}, {"recording": ("a.rec", SCORING)})
        status = request(inbox.port, "POST", "/recordings", body,
                         {"Content-Type": content_type, "Origin": "http://127.0.0.2:8080"})[0]
        expect(status == 403, f"the upload form from another site: {status}")
        expect(upload(inbox.port, "eve", SCORING)[0] == 201, "a tool without Origin")


CASES = {"command_line": case_command_line, "basics": case_basics, "limits": case_limits, "malformed": case_malformed,
         "slow": case_slow, "kill": case_kill, "full_disk": case_full_disk,
         "offline": case_offline, "desk": case_desk, "proxy": case_proxy}

if __name__ == "__main__":
    folder = tempfile.mkdtemp(prefix="zelvan-inbox-test-")
    try:
        sys.exit(CASES[CASE](os.path.join(folder, "data")) or 0)
    except AssertionError as failure:
        print(f"{CASE}: {failure}")
        sys.exit(1)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
