"""The update site for the updater's tests: serves the files of a folder over HTTP on 127.0.0.1, and answers
the way a broken or hostile server does for the paths that the rules file names.

The rules file (JSON, read again at every request, so a test changes it without a restart) maps a path to a
rule:
  {"mode": "truncate"}         announce the file's length, send half of it, close
  {"mode": "stall"}            read the request and never answer (the connection stays open)
  {"mode": "dribble", "bytes_per_second": N}   answer the file a few bytes at a time, at N bytes a second
  {"mode": "rate", "bytes_per_second": N}      the same, for a real but slow download
Any other path is served as it lies in the folder (404 when missing).

Usage: update_server.py PORT SITE_DIR RULES_FILE
"""
import http.server
import json
import os
import socketserver
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def end_headers(self):
        # One answer a connection: a client that forks (the kill test) never shares a pooled connection.
        self.send_header("Connection", "close")
        self.close_connection = True
        super().end_headers()

    def rule(self):
        try:
            with open(self.server.rules_file) as f:
                return json.load(f).get(self.path.lstrip("/"))
        except (OSError, ValueError):
            return None

    def do_GET(self):
        path = os.path.join(self.server.site, self.path.lstrip("/").split("?")[0])
        rule = self.rule() or {}
        mode = rule.get("mode")
        if mode == "stall":
            while True:
                time.sleep(1)
        try:
            with open(path, "rb") as f:
                body = f.read()
        except OSError:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if mode == "truncate":
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if mode in ("dribble", "rate"):
            rate = max(1, int(rule.get("bytes_per_second", 16)))
            step = max(1, rate // 20)
            for at in range(0, len(body), step):
                self.wfile.write(body[at : at + step])
                self.wfile.flush()
                time.sleep(step / rate)
            return
        self.wfile.write(body)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    port, site, rules = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    server = Server(("127.0.0.1", port), Handler)
    server.site = site
    server.rules_file = rules
    server.serve_forever()


if __name__ == "__main__":
    main()
