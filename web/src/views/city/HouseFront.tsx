/** The house front of the door-knock dialog: four lit windows and a wooden door that slides open. */
import './city.css';

export interface HouseFrontProps {
  isKnocking: boolean;
  isDoorOpen: boolean;
  /** Changes with every knock so its rings restart. */
  knockCount: number;
}

/** Pixels the door moves to the left when it opens. */
export const DOOR_SLIDE_PX = 60;

const WINDOWS = [
  { x: 48, y: 92 },
  { x: 156, y: 92 },
  { x: 48, y: 140 },
  { x: 156, y: 140 },
];

export function HouseFront({ isKnocking, isDoorOpen, knockCount }: HouseFrontProps) {
  return (
    <div className="relative mx-auto w-[240px]">
      <svg viewBox="0 0 240 200" width={240} height={200} aria-hidden="true">
        <polygon points="20,78 120,18 220,78" fill="#b91c1c" stroke="#7f1d1d" strokeWidth={3} strokeLinejoin="round" />
        <rect x={30} y={76} width={180} height={124} fill="#fde7c7" stroke="#c2410c" strokeWidth={2} />
        {WINDOWS.map(({ x, y }) => (
          <g key={`${x}-${y}`}>
            <rect x={x} y={y} width={36} height={30} rx={3} fill="#fde68a" stroke="#92400e" strokeWidth={2} />
            <line x1={x + 18} y1={y} x2={x + 18} y2={y + 30} stroke="#92400e" strokeWidth={1.5} />
            <line x1={x} y1={y + 15} x2={x + 36} y2={y + 15} stroke="#92400e" strokeWidth={1.5} />
          </g>
        ))}
        {/* The lit hall seen through the open doorway. */}
        <rect x={96} y={118} width={48} height={82} fill="#fef3c7" />
        <g
          data-testid="door"
          style={{
            transform: isDoorOpen ? `translateX(-${DOOR_SLIDE_PX}px)` : 'none',
            transition: 'transform 0.5s ease-in-out',
          }}
        >
          <rect x={96} y={118} width={48} height={82} rx={3} fill="#92400e" stroke="#78350f" strokeWidth={2} />
          {[108, 120, 132].map((x) => (
            <line key={x} x1={x} y1={120} x2={x} y2={198} stroke="#78350f" strokeWidth={1} opacity={0.6} />
          ))}
          <circle cx={120} cy={138} r={5} fill="none" stroke="#d4a017" strokeWidth={2.5} />
          <circle cx={120} cy={132} r={2} fill="#d4a017" />
          <circle cx={136} cy={162} r={3} fill="#facc15" stroke="#a16207" strokeWidth={1} />
        </g>
      </svg>
      {isKnocking && (
        <div key={knockCount} data-testid="knock-effect" className="pointer-events-none absolute top-[118px] left-[96px] h-12 w-12">
          {['', 'city-knock-ring-2', 'city-knock-ring-3'].map((extra) => (
            <span
              key={extra || 'first'}
              className={`city-knock-ring ${extra} absolute inset-0 rounded-full border-2 border-amber-400`}
            />
          ))}
          <span className="city-knock-flash absolute inset-3 rounded-full bg-amber-200" />
        </div>
      )}
    </div>
  );
}
