import { memo, useEffect, useState, type ReactNode, type UIEvent } from 'react';

const OVERSCAN = 8;

export interface VirtualRowsProps<T> {
  /** How many rows the table has. */
  count: number;
  /** The row at an index; undefined while it is being read (drawn as a placeholder). */
  rowAt: (index: number) => T | undefined;
  /** Told which rows are about to be drawn, so a paged table can read them. */
  onRange?: (first: number, last: number) => void;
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
export function VirtualRows<T>({ count, rowAt, onRange, rowHeight, height, rowKey, renderRow, header, minWidth, label }: VirtualRowsProps<T>) {
  const [scrollTop, setScrollTop] = useState(0);
  const first = Math.max(0, Math.floor(scrollTop / rowHeight) - OVERSCAN);
  const last = Math.min(count, Math.ceil((scrollTop + height) / rowHeight) + OVERSCAN);
  const onScroll = (event: UIEvent<HTMLDivElement>) => setScrollTop(event.currentTarget.scrollTop);
  useEffect(() => onRange?.(first, last), [onRange, first, last]);
  const slots: ReactNode[] = [];
  for (let index = first; index < last; index += 1) {
    const row = rowAt(index);
    slots.push(
      row === undefined ? (
        <div key={`pending-${index}`} role="row" aria-busy="true" className="absolute inset-x-0 border-b border-gray-100 px-3 py-4 dark:border-gray-700" style={{ top: index * rowHeight, height: rowHeight }}>
          <div className="h-3 w-1/2 animate-pulse rounded bg-gray-100 dark:bg-gray-700" />
        </div>
      ) : (
        <Slot key={rowKey(row)} row={row} top={index * rowHeight} height={rowHeight} render={renderRow as (row: never) => ReactNode} />
      ),
    );
  }
  return (
    <div className="overflow-x-auto" role="table" aria-label={label} aria-rowcount={count}>
      <div style={{ minWidth }}>
        {header}
        <div className="overflow-y-auto" style={{ maxHeight: height }} onScroll={onScroll} data-testid="virtual-rows">
          <div className="relative" style={{ height: count * rowHeight }}>
            {slots}
          </div>
        </div>
      </div>
    </div>
  );
}
