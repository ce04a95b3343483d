"""Reads the game's data files for the end-to-end tests: e2e_bytes.py DIR EXPR EXPECTED.

EXPR is a Python expression over the helpers below, evaluated in DIR (the game directory); its
repr() must equal EXPECTED, else the actual value is printed and the status is 1.
"""
import os
import sys


def raw(path):
    with open(path, 'rb') as f:
        return f.read()


def size(path):
    return os.path.getsize(path) if os.path.exists(path) else -1


def i32(data, at):
    return int.from_bytes(data[at:at + 4], 'little', signed=True)


def text(data, at):
    """A length-prefixed string (name or password) at byte `at`."""
    return data[at + 1:at + 1 + data[at]].decode('cp437')


def cell(grid, x, y):
    return grid[(x - 1) * 25 + (y - 1)]


def area(world, n):
    return raw(f'welt/{world}.wlt')[11 + (n - 1) * 750:11 + n * 750]


def password(path):
    return text(raw(path), 0)


def top_ten(world, n):
    """The top-ten list of area n: [(name, time)] of the filled places."""
    record = raw(f'welt/{world}.whs')[(n - 1) * 156:n * 156]
    entries = [(text(record, i * 13), i32(record, i * 13 + 9)) for i in range(10)]
    return [e for e in entries if e != ('', 0)]


def index(user):
    data = raw(f'user/{user}.uin')
    return [(text(data, i), i32(data, i + 9)) for i in range(0, len(data), 13)]


def toc(user, world):
    number = dict(index(user))[world]
    record = raw(f'user/{user}.utc')[number * 1024:(number + 1) * 1024]
    return [i32(record, slot * 4) for slot in range(256)]


def saved_game(user, world):
    """(area number, grid) of the user's saved game of the world."""
    at = toc(user, world)[0]
    data = raw(f'user/{user}.usr')
    return data[at + 750], data[at:at + 750]


def best_times(user, world, n):
    at = toc(user, world)[n]
    data = raw(f'user/{user}.usr')
    return [t for t in (i32(data, at + 4 * i) for i in range(5)) if t != 0]


os.chdir(sys.argv[1])
actual = repr(eval(sys.argv[2]))
if actual != sys.argv[3]:
    print(f'{sys.argv[2]} is {actual}, expected {sys.argv[3]}')
    sys.exit(1)
