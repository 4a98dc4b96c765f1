import { memo, useState, type ReactNode, type UIEvent } from 'react';

const OVERSCAN = 8;

export interface VirtualRowsProps<T> {
  rows: T[];
  rowHeight: number;
  /** Height of the scrolling area in pixels. */
  height: number;
  rowKey: (row: T) => string;
  /** Keep it stable (useCallback) so rows in view are not drawn again on every scroll step. */
  renderRow: (row: T) => ReactNode;
  /** Fixed header above the rows; scrolls sideways with them. */
  header: ReactNode;
  /** The smallest width of a row, so narrow windows scroll sideways instead of crushing columns. */
  minWidth: number;
  label: string;
}

interface SlotProps {
  row: unknown;
  top: number;
  height: number;
  render: (row: never) => ReactNode;
}

/** One drawn row; rows that stay in view while scrolling are not drawn again. */
const Slot = memo(function Slot({ row, top, height, render }: SlotProps) {
  return (
    <div role="row" className="absolute inset-x-0 border-b border-gray-100 dark:border-gray-700" style={{ top, height }}>
      {render(row as never)}
    </div>
  );
});

/**
 * A table body that draws only the rows in view (plus a few on each side), so lists of a hundred
 * thousand entries scroll without long frames.
 */
export function VirtualRows<T>({ rows, rowHeight, height, rowKey, renderRow, header, minWidth, label }: VirtualRowsProps<T>) {
  const [scrollTop, setScrollTop] = useState(0);
  const first = Math.max(0, Math.floor(scrollTop / rowHeight) - OVERSCAN);
  const last = Math.min(rows.length, Math.ceil((scrollTop + height) / rowHeight) + OVERSCAN);
  const onScroll = (event: UIEvent<HTMLDivElement>) => setScrollTop(event.currentTarget.scrollTop);
  return (
    <div className="overflow-x-auto" role="table" aria-label={label} aria-rowcount={rows.length}>
      <div style={{ minWidth }}>
        {header}
        <div className="overflow-y-auto" style={{ maxHeight: height }} onScroll={onScroll} data-testid="virtual-rows">
          <div className="relative" style={{ height: rows.length * rowHeight }}>
            {rows.slice(first, last).map((row, index) => (
              <Slot key={rowKey(row)} row={row} top={(first + index) * rowHeight} height={rowHeight} render={renderRow as (row: never) => ReactNode} />
            ))}
          </div>
        </div>
      </div>
    </div>
  );
}
