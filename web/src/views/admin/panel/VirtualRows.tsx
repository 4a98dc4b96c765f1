import { useState, type ReactNode, type UIEvent } from 'react';

const OVERSCAN = 8;

export interface VirtualRowsProps<T> {
  rows: T[];
  rowHeight: number;
  /** Height of the scrolling area in pixels. */
  height: number;
  rowKey: (row: T) => string;
  renderRow: (row: T) => ReactNode;
  /** Fixed header above the rows; scrolls sideways with them. */
  header: ReactNode;
  /** The smallest width of a row, so narrow windows scroll sideways instead of crushing columns. */
  minWidth: number;
  label: string;
}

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
              <div
                key={rowKey(row)}
                role="row"
                className="absolute inset-x-0 border-b border-gray-100 dark:border-gray-700"
                style={{ top: (first + index) * rowHeight, height: rowHeight }}
              >
                {renderRow(row)}
              </div>
            ))}
          </div>
        </div>
      </div>
    </div>
  );
}
