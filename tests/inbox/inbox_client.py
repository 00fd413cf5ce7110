"""A small client for the inbox's process tests: starts the server, sends requests from chosen
loopback addresses, raw bytes included. Everything stays on 127.0.0.0/8 and every wait is
bounded."""
import http.client
import json
import os
import re
import signal
import socket
import subprocess
import time
import urllib.parse
import uuid


class Inbox:
    """zelvan-inbox serve on 127.0.0.1 and a port the system picks."""

    def __init__(self, exe, data, *options):
        self.exe, self.data, self.options = exe, data, list(options)
        self.process = None
        self.port = None

    def start(self):
        # The first start of a data folder also prints the organiser's sign-in link.
        fresh = not os.path.exists(os.path.join(self.data, "inbox.sqlite"))
        self.process = subprocess.Popen(
            [self.exe, "serve", "--data", self.data, "--listen", "127.0.0.1:0", *self.options],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        match = re.search(r"listening on http://127\.0\.0\.1:(\d+)/", line)
        if not match:
            self.process.kill()
            raise AssertionError("the inbox did not start: %r %r" %
                                 (line, self.process.stderr.read()))
        self.port = int(match.group(1))
        self.link = None
        if fresh:
            line = self.process.stdout.readline()
            match = re.search(r"at (http://127\.0\.0\.1:\d+/sign-in/[0-9a-f]{64})$", line.strip())
            if not match:
                self.process.kill()
                raise AssertionError("the first start printed no sign-in link: %r" % line)
            self.link = match.group(1)
        return self

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        """SIGTERM, and the log; the server must end by itself within 30 s."""
        self.process.send_signal(signal.SIGTERM)
        try:
            _, err = self.process.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("the inbox did not stop on SIGTERM")
        return err

    def kill(self):
        self.process.kill()
        self.process.wait(timeout=30)
        self.process.stdout.close()
        self.process.stderr.close()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=30)
        self.process.stdout.close()
        self.process.stderr.close()


def request(port, method, path, body=None, headers=None, source="127.0.0.1", timeout=10):
    """One request; (status, headers as a dict with lower-case names, body)."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout,
                                            source_address=(source, 0))
    try:
        connection.request(method, path, body=body, headers=headers or {})
        response = connection.getresponse()
        return (response.status, {k.lower(): v for k, v in response.getheaders()},
                response.read())
    finally:
        connection.close()


def upload(port, player, data, source="127.0.0.1", timeout=10):
    """POST /api/recordings: (status, the JSON answer)."""
    path = "/api/recordings?player=" + urllib.parse.quote(player, safe="")
    status, _, body = request(port, "POST", path, data,
                              {"Content-Type": "application/octet-stream"}, source, timeout)
    return status, json.loads(body) if body else None


def multipart(fields, files):
    """A multipart/form-data body as a browser sends it: (content type, bytes)."""
    boundary = "----zelvan" + uuid.uuid4().hex
    out = b""
    for name, value in fields.items():
        out += (f"--{boundary}\r\nContent-Disposition: form-data; name=\"{name}\"\r\n\r\n"
                ).encode() + value.encode() + b"\r\n"
    for name, (file_name, data) in files.items():
        out += (f"--{boundary}\r\nContent-Disposition: form-data; name=\"{name}\"; "
                f"filename=\"{file_name}\"\r\nContent-Type: application/octet-stream\r\n\r\n"
                ).encode() + data + b"\r\n"
    out += f"--{boundary}--\r\n".encode()
    return "multipart/form-data; boundary=" + boundary, out


def form_upload(port, player, file_name, data, source="127.0.0.1"):
    content_type, body = multipart({"player": player}, {"recording": (file_name, data)})
    return request(port, "POST", "/recordings", body, {"Content-Type": content_type}, source)


def raw_exchange(port, data, source="127.0.0.1", timeout=5, shut_write=False):
    """Sends bytes as they are and reads until the server closes or `timeout` passes: the
    status code of the answer, or None when none came."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout,
                                  source_address=(source, 0)) as s:
        try:
            s.sendall(data)
            if shut_write:
                s.shutdown(socket.SHUT_WR)
        except (BrokenPipeError, ConnectionResetError):
            pass
        answer = b""
        deadline = time.monotonic() + timeout
        try:
            while time.monotonic() < deadline and b"\r\n" not in answer:
                chunk = s.recv(4096)
                if not chunk:
                    break
                answer += chunk
        except (socket.timeout, ConnectionResetError):
            pass
    match = re.match(rb"HTTP/1\.[01] (\d{3})", answer)
    return int(match.group(1)) if match else None


def variant(base, n):
    """Other bytes with the same verdict: a byte of the first frame changed (the readers of the
    level and of the result skip the frames)."""
    data = bytearray(base)
    data[36 + n % 16] = (n // 16 + 1) % 256
    data[52 + n // 4096 % 16] = (n // 4096 + 1) % 256
    return bytes(data)


def check(exe, data):
    return subprocess.run([exe, "check", "--data", data], capture_output=True, text=True,
                          timeout=120)


def loopback(n):
    """The n-th loopback source address after 127.0.0.1."""
    k = n + 1
    return "127.0.%d.%d" % (k // 250, k % 250 + 1)


def organiser_link(exe, data, url=None):
    """zelvan-inbox organiser-link: the link it printed."""
    result = subprocess.run([exe, "organiser-link", "--data", data] +
                            (["--url", url] if url else []),
                            capture_output=True, text=True, timeout=30)
    match = re.search(r"(http\S+/sign-in/[0-9a-f]{64})$", result.stdout.strip())
    if result.returncode != 0 or not match:
        raise AssertionError("organiser-link: %d %r %r" % (result.returncode, result.stdout,
                                                           result.stderr))
    return match.group(1)


class Organiser:
    """A signed-in organiser's requests: the session's cookie and the desk's form token."""

    def __init__(self, port, link, source="127.0.0.1"):
        self.port, self.source = port, source
        path = urllib.parse.urlsplit(link).path
        token = path.rsplit("/", 1)[1]
        status, _, page = request(port, "GET", path, source=source)
        if status != 200 or b"Sign in" not in page:
            raise AssertionError("the sign-in page: %d %r" % (status, page[:300]))
        self.sign_in = request(port, "POST", "/sign-in", urllib.parse.urlencode(
            {"token": token}), {"Content-Type": "application/x-www-form-urlencoded"},
            source=source)
        status, headers, _ = self.sign_in
        if status != 303:
            raise AssertionError("signing in: %d" % status)
        self.set_cookie = headers["set-cookie"]
        self.cookie = self.set_cookie.split(";", 1)[0]
        self.token = self.form_token()

    def get(self, path, headers=None):
        return request(self.port, "GET", path, headers={"Cookie": self.cookie, **(headers or {})},
                       source=self.source)

    def form_token(self):
        status, _, page = self.get("/organiser")
        match = re.search(rb'name="form_token" value="([0-9a-f]{64})"', page)
        if status != 200 or not match:
            raise AssertionError("the desk: %d %r" % (status, page[:300]))
        return match.group(1).decode()

    def post(self, path, fields=None, token=True, headers=None):
        fields = dict(fields or {})
        if token:
            fields["form_token"] = self.token
        return request(self.port, "POST", path, urllib.parse.urlencode(fields),
                       {"Content-Type": "application/x-www-form-urlencoded",
                        "Cookie": self.cookie, **(headers or {})}, source=self.source)
