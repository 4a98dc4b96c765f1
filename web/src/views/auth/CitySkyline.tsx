/** Window rows and columns of the three buildings, drawn left to right. */
const BUILDINGS = [
  { x: 20, width: 70, height: 150, rows: 6, columns: 3 },
  { x: 105, width: 90, height: 220, rows: 9, columns: 4 },
  { x: 210, width: 70, height: 120, rows: 5, columns: 3 },
] as const;
const GROUND = 250;

/** Which windows are lit: a fixed scatter, so the drawing is the same on every visit. */
const isLit = (building: number, row: number, column: number) => (building * 7 + row * 3 + column * 5) % 4 !== 0;

/** The sign-in view's picture: three buildings with lit windows (amber in the dark theme) and the caption. */
export function CitySkyline() {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-6 bg-linear-to-br from-cyan-50 to-blue-100 p-8 dark:from-gray-900 dark:to-slate-800">
      <svg viewBox="0 0 300 260" className="w-full max-w-xs" aria-hidden="true">
        {BUILDINGS.map((building, b) => (
          <g key={building.x}>
            <rect
              x={building.x}
              y={GROUND - building.height}
              width={building.width}
              height={building.height}
              rx={4}
              className="fill-slate-400 dark:fill-slate-700"
            />
            {Array.from({ length: building.rows }, (_, row) =>
              Array.from({ length: building.columns }, (_, column) => (
                <rect
                  key={`${row}-${column}`}
                  x={building.x + 10 + column * ((building.width - 20) / building.columns)}
                  y={GROUND - building.height + 12 + row * 23}
                  width={10}
                  height={12}
                  rx={1}
                  className={
                    isLit(b, row, column) ? 'fill-yellow-200 dark:fill-amber-400' : 'fill-slate-300 dark:fill-slate-600'
                  }
                />
              )),
            )}
          </g>
        ))}
        <rect x={0} y={GROUND} width={300} height={10} className="fill-slate-500 dark:fill-slate-600" />
      </svg>
      <p className="text-xl font-semibold text-gray-800 dark:text-gray-100">
        Log in?{' '}
        <span role="img" aria-label="cross mark" className="text-red-500">
          ✗
        </span>{' '}
        Lock in{' '}
        <span role="img" aria-label="check mark" className="text-green-500">
          ✓
        </span>
      </p>
    </div>
  );
}
