#!/usr/bin/env python3
"""stack_depth.py -- the deepest stack a program needs, from the compiler's call graphs.

Reads the call-graph files that GCC writes with -fcallgraph-info=su (one per object, beside
it), follows every call from the entry function, and prints the deepest chain with each frame.
A call to one of the system's functions that send messages (--sends) is followed into every
callback (the window procedure) as well, nested up to --nesting deep (a message handled
while another is, as WM_DESTROY inside WM_CLOSE's DestroyWindow), so the chain is the
deepest the program's own frames can reach whichever messages arrive. The system's own frames
are not counted. Fails (status 1) when the chain needs more than the limit, or when
the figure cannot be trusted: a call through a pointer, a recursion, a frame of unknown size.

usage: stack_depth.py --entry NAME --callback NAME... --sends NAME... [--nesting N]
                      --limit BYTES OBJECT...
"""
import argparse
import re
import sys

NODE = re.compile(r'^node: \{ title: "([^"]+)" label: "([^"]*)"')
EDGE = re.compile(r'^edge: \{ sourcename: "([^"]+)" targetname: "([^"]+)"')
SENDS = None  # a call into the system that may send the program a message
FRAME = re.compile(r'\\n(\d+) bytes \(([a-z,]+)\)$')


def function_name(symbol):
    """The unqualified name of a function symbol: the last identifier of a mangled name
    (_Z, or _ZN...E for a qualified one, as win16::PeekMessage), or a C name without its
    underscore and stdcall suffix."""
    if not symbol.startswith('_Z'):
        return re.sub(r'@\d+$', '', symbol.lstrip('_'))
    i = 2
    if symbol.startswith('_ZN'):
        i = 3
        while i < len(symbol) and symbol[i] in 'rVK':
            i += 1
    name = ''
    while i < len(symbol) and symbol[i].isdigit():
        j = i
        while symbol[j].isdigit():
            j += 1
        length = int(symbol[i:j])
        name = symbol[j:j + length]
        i = j + length
    return name


def read_graphs(objects, sends):
    """Returns frames {key: (bytes, name)} and calls {key: [callee key, or SENDS]}: calls to
    the system that send no message are left out."""
    sends = set(sends)
    files = []
    defined = {}  # title -> keys of its definitions
    for obj in objects:
        if not re.search(r'\.(obj|o)$', obj):
            continue  # a resource: no code
        path = re.sub(r'\.(obj|o)$', '', obj) + '.ci'
        try:
            with open(path, encoding='utf-8') as f:
                text = f.read().splitlines()
        except OSError as e:
            sys.exit(f'stack_depth: {path}: {e.strerror} (built without -fcallgraph-info=su?)')
        nodes, edges = {}, []
        for line in text:
            m = NODE.match(line)
            if m:
                nodes[m.group(1)] = m.group(2)
                continue
            m = EDGE.match(line)
            if m:
                edges.append((m.group(1), m.group(2)))
        files.append((path, nodes, edges))
        for title, label in nodes.items():
            if FRAME.search(label):
                defined.setdefault(title, []).append((path, title))

    frames, calls = {}, {}
    for path, nodes, edges in files:
        for title, label in nodes.items():
            m = FRAME.search(label)
            if not m:
                continue
            if m.group(2) not in ('static', 'dynamic,bounded'):
                sys.exit(f'stack_depth: {label.split(chr(92))[0]}: frame of unbounded size')
            frames[(path, title)] = (int(m.group(1)), label.split('\\n')[0])
            calls.setdefault((path, title), [])
        for source, target in edges:
            if target == '__indirect_call':
                sys.exit(f'stack_depth: {nodes[source].split(chr(92))[0]} calls through a '
                         'pointer: its callees are unknown')
            # A name this object defines is its own (a file's static function); another is
            # the program's wherever it is defined (an inline one, in each object using it).
            if (path, target) in defined.get(target, []):
                resolved = (path, target)
            elif defined.get(target):
                resolved = defined[target][0]
            elif function_name(target) in sends:
                resolved = SENDS
            else:
                continue  # the system, without a message
            calls[(path, source)].append(resolved)
    return frames, calls


def deepest(frames, calls, entry_keys, callback_keys, nesting):
    """Deepest (bytes, chain) from any entry key, with callbacks nested up to `nesting` deep."""
    best = {}
    active = set()

    def depth(key, level):
        if (key, level) in best:
            return best[(key, level)]
        if (key, level) in active:
            sys.exit(f'stack_depth: {frames[key][1]} is reached again while it runs: recursion')
        active.add((key, level))
        below = (0, [])
        for callee in calls[key]:
            if callee is not None:
                options = [(callee, level)]
            elif level < nesting:
                options = [(k, level + 1) for k in callback_keys]
            else:
                options = []
            for k, lv in options:
                d = depth(k, lv)
                if d[0] > below[0]:
                    below = d
        active.discard((key, level))
        best[(key, level)] = (frames[key][0] + below[0], [key] + below[1])
        return best[(key, level)]

    return max((depth(k, 0) for k in entry_keys), key=lambda d: d[0])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--entry', required=True)
    parser.add_argument('--callback', action='append', default=[])
    parser.add_argument('--sends', action='append', default=[])
    parser.add_argument('--nesting', type=int, default=2)
    parser.add_argument('--limit', type=int, required=True)
    parser.add_argument('objects', nargs='+')
    args = parser.parse_args()
    # CMake passes each target's objects as one ;-separated argument.
    objects = [o for arg in args.objects for o in arg.split(';') if o]
    frames, calls = read_graphs(objects, args.sends)

    def named(name):
        keys = [k for k, (_, label) in frames.items() if re.search(rf'\b{re.escape(name)}\(', label)]
        if not keys:
            sys.exit(f'stack_depth: no function {name} in the objects')
        return keys

    total, chain = deepest(frames, calls, named(args.entry),
                           [k for name in args.callback for k in named(name)], args.nesting)
    print('deepest call chain (bytes of each frame):')
    for key in chain:
        print(f'  {frames[key][0]:6d}  {frames[key][1]}')
    print(f'total {total} bytes, limit {args.limit}')
    if total > args.limit:
        print(f'stack_depth: the program needs {total} bytes of stack, more than {args.limit}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
