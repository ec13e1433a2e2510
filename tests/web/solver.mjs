// Finds a short (not the shortest) sequence of slides that wins a board, for the tests that
// have to win a game in the browser. A board is 16 numbers in reading order, 0 the empty cell.

// The two winning arrangements: 1..15 with the empty cell last, or with it in cell 12 and
// 12..15 along the bottom row. Every board reaches exactly one of them.
export const ARRANGEMENT_A = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0];
export const ARRANGEMENT_B = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 12, 13, 14, 15];

// Inversions of the tiles plus the empty cell's row: a slide never changes it modulo 2.
function parity(board) {
  let inversions = 0;
  const tiles = board.filter(t => t !== 0);
  for (let i = 0; i < tiles.length; ++i) {
    for (let j = i + 1; j < tiles.length; ++j) if (tiles[i] > tiles[j]) ++inversions;
  }
  return (inversions + Math.floor(board.indexOf(0) / 4)) % 2;
}

export function targetFor(board) {
  return parity(board) === parity(ARRANGEMENT_A) ? ARRANGEMENT_A : ARRANGEMENT_B;
}

// Moves of the empty cell, as the arrow that moves the cursor (standing on it) to the tile
// that then slides into it.
const MOVES = [
  { arrow: 'ArrowUp', delta: -4, ok: cell => cell >= 4 },
  { arrow: 'ArrowDown', delta: 4, ok: cell => cell < 12 },
  { arrow: 'ArrowLeft', delta: -1, ok: cell => cell % 4 !== 0 },
  { arrow: 'ArrowRight', delta: 1, ok: cell => cell % 4 !== 3 },
];

function distance(board, goalCell) {
  let sum = 0;
  for (let cell = 0; cell < 16; ++cell) {
    const tile = board[cell];
    if (tile === 0) continue;
    const goal = goalCell[tile];
    sum += Math.abs((cell >> 2) - (goal >> 2)) + Math.abs((cell & 3) - (goal & 3));
  }
  return sum;
}

class Heap {
  constructor() { this.items = []; }
  get size() { return this.items.length; }
  push(item) {
    const a = this.items;
    a.push(item);
    for (let i = a.length - 1; i > 0;) {
      const parent = (i - 1) >> 1;
      if (a[parent].f <= a[i].f) break;
      [a[parent], a[i]] = [a[i], a[parent]];
      i = parent;
    }
  }
  pop() {
    const a = this.items;
    const top = a[0];
    const last = a.pop();
    if (a.length > 0) {
      a[0] = last;
      for (let i = 0; ;) {
        const l = 2 * i + 1, r = l + 1;
        let m = i;
        if (l < a.length && a[l].f < a[m].f) m = l;
        if (r < a.length && a[r].f < a[m].f) m = r;
        if (m === i) break;
        [a[m], a[i]] = [a[i], a[m]];
        i = m;
      }
    }
    return top;
  }
}

// The arrows, one a slide, that take `board` to its winning arrangement (weighted A*).
export function solve(board, weight = 3) {
  const target = targetFor(board);
  const goalCell = [];
  target.forEach((tile, cell) => { goalCell[tile] = cell; });
  const key = b => b.join(',');
  const goalKey = key(target);
  const seen = new Map([[key(board), null]]);
  const heap = new Heap();
  heap.push({ board, g: 0, f: weight * distance(board, goalCell) });
  while (heap.size > 0) {
    const node = heap.pop();
    const nodeKey = key(node.board);
    if (nodeKey === goalKey) {
      const arrows = [];
      for (let k = nodeKey; seen.get(k) !== null; k = seen.get(k).from) arrows.push(seen.get(k).arrow);
      return arrows.reverse();
    }
    const blank = node.board.indexOf(0);
    for (const move of MOVES) {
      if (!move.ok(blank)) continue;
      const next = node.board.slice();
      next[blank] = next[blank + move.delta];
      next[blank + move.delta] = 0;
      const nextKey = key(next);
      if (seen.has(nextKey)) continue;
      seen.set(nextKey, { from: nodeKey, arrow: move.arrow });
      heap.push({ board: next, g: node.g + 1, f: node.g + 1 + weight * distance(next, goalCell) });
    }
  }
  throw new Error('no solution');
}

// The board after the arrows, for checking a solution.
export function applyArrows(board, arrows) {
  const b = board.slice();
  for (const arrow of arrows) {
    const move = MOVES.find(m => m.arrow === arrow);
    const blank = b.indexOf(0);
    if (!move.ok(blank)) throw new Error('an arrow off the board');
    b[blank] = b[blank + move.delta];
    b[blank + move.delta] = 0;
  }
  return b;
}

// The cell of the tile that each arrow's slide moves, for playing the solution by taps.
export function slidCells(board, arrows) {
  let blank = board.indexOf(0);
  return arrows.map(arrow => {
    blank += MOVES.find(m => m.arrow === arrow).delta;
    return blank;
  });
}
