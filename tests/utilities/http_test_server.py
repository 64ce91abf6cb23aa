#!/usr/bin/python3
"""A small HTTP server on 127.0.0.1 for the transfer tests. Prints its port on the first line.

/files/NAME  the file NAME of the folder given as the first argument
/empty       200 with an empty body
/slow        announces 1000000 bytes and sends 1000 bytes every 50 ms
/hang        accepts the request and answers nothing
anything else 404

The server ends when its standard input closes: the test that started it keeps the other end, so
the server goes with the test however the test ends (a crash or a sanitizer's stop included)."""
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FOLDER = sys.argv[1]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, body, status=200):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        try:
            if self.path.startswith("/files/"):
                name = os.path.basename(self.path[len("/files/"):])
                path = os.path.join(FOLDER, name)
                if os.path.isfile(path):
                    with open(path, "rb") as f:
                        return self.send_body(f.read())
            elif self.path == "/empty":
                return self.send_body(b"")
            elif self.path == "/slow":
                self.send_response(200)
                self.send_header("Content-Length", "1000000")
                self.end_headers()
                for _ in range(1000):
                    self.wfile.write(b"x" * 1000)
                    self.wfile.flush()
                    time.sleep(0.05)
                return
            elif self.path == "/hang":
                time.sleep(30)
                return
            self.send_body(b"not here", 404)
        except (BrokenPipeError, ConnectionResetError):
            pass


def end_with_input():
    for _ in sys.stdin:
        pass
    os._exit(0)


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
threading.Thread(target=end_with_input, daemon=True).start()
print(server.server_address[1], flush=True)
server.serve_forever()
