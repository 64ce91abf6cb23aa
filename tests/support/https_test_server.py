#!/usr/bin/python3
"""A local HTTPS server on 127.0.0.1 for the request tests.

Usage: https_test_server.py FOLDER CERT_FOLDER

Makes a self-signed certificate for 127.0.0.1 and localhost with openssl in CERT_FOLDER
(cert.pem, which the test trusts, and key.pem), listens on a free port, prints the port on the
first line of its output and serves the files below FOLDER: GET /a/b.txt answers FOLDER/a/b.txt,
anything missing 404. Paths never leave FOLDER.

Commands, one a line on standard input, each answered with "ok" (or the request log):
  delay MS        wait MS milliseconds before every answer (a slow server)
  chunk-delay MS  send bodies in 4 KiB pieces with MS milliseconds between them
  status CODE     answer every request with CODE and a short body (0: serve files again)
  endless N       (N = 1) answer every request with 200, no length and zeros until the client
                  hangs up (a hostile server); 0: serve files again
  log             print the paths requested since the last "log", tab-separated, on one line
  reset           back to plain serving
The server ends when its standard input closes."""
import os
import ssl
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit

FOLDER = os.path.realpath(sys.argv[1])
CERTS = sys.argv[2]

settings = {"delay": 0, "chunk-delay": 0, "status": 0, "endless": 0}
requests = []
lock = threading.Lock()


def make_certificate():
    cert = os.path.join(CERTS, "cert.pem")
    key = os.path.join(CERTS, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, body, status):
        with lock:
            chunk_delay = settings["chunk-delay"]
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Content-Type", "application/octet-stream")
        self.end_headers()
        if chunk_delay <= 0:
            self.wfile.write(body)
            return
        for start in range(0, len(body), 4096):
            self.wfile.write(body[start:start + 4096])
            self.wfile.flush()
            time.sleep(chunk_delay / 1000)

    def do_GET(self):
        try:
            path = unquote(urlsplit(self.path).path)
            with lock:
                requests.append(path)
                delay, status, endless = settings["delay"], settings["status"], settings["endless"]
            if delay > 0:
                time.sleep(delay / 1000)
            if endless:
                self.send_response(200)
                self.send_header("Connection", "close")
                self.send_header("Content-Type", "application/octet-stream")
                self.end_headers()
                self.close_connection = True
                zeros = bytes(65536)
                while True:  # ends when the client hangs up (the write fails)
                    self.wfile.write(zeros)
            if status:
                return self.send_body(b"status %d\n" % status, status)
            target = os.path.realpath(os.path.join(FOLDER, path.lstrip("/")))
            if target.startswith(FOLDER + os.sep) and os.path.isfile(target):
                with open(target, "rb") as f:
                    return self.send_body(f.read(), 200)
            self.send_body(b"not here\n", 404)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            pass


class QuietServer(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that refuse the certificate or hang up are part of the tests


def read_commands():
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        with lock:
            if words[0] == "log":
                print("\t".join(requests), flush=True)
                requests.clear()
                continue
            if words[0] == "reset":
                settings.update({"delay": 0, "chunk-delay": 0, "status": 0, "endless": 0})
            elif words[0] in settings and len(words) == 2:
                settings[words[0]] = int(words[1])
        print("ok", flush=True)
    os._exit(0)


def main():
    cert, key = make_certificate()
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server = QuietServer(("127.0.0.1", 0), Handler)
    # The handshake runs in the request's thread, so a client that never finishes it stalls no one.
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    threading.Thread(target=read_commands, daemon=True).start()
    print(server.server_address[1], flush=True)
    server.serve_forever()


main()
