import { getBuildingTypeDescription, getBuildingTypeDisplayName } from '../../core/services/buildingTypeService';
import { BUILDING_TYPE_ORDER, type BuildingType } from '../../core/vocabulary';
import { BuildingTypeDrawing } from './BuildingTypeDrawing';

export interface BuildingTypeSelectorProps {
  selectedType?: BuildingType;
  onSelect: (type: BuildingType) => void;
  /** The style the idea's domains suggest; badged while another one is selected. */
  recommendedType?: BuildingType;
}

/** Lets the author pick the building style their idea is drawn as in the city. */
export function BuildingTypeSelector({ selectedType, onSelect, recommendedType }: BuildingTypeSelectorProps) {
  return (
    <div>
      <p className="block text-sm font-medium text-gray-700 dark:text-gray-300">
        Building Style <span className="font-normal text-gray-500 dark:text-gray-400">(Optional)</span>
      </p>
      <p className="mb-3 text-xs text-gray-500 dark:text-gray-400">
        Choose a building style that represents your idea. This can be changed later.
      </p>
      <div className="grid grid-cols-2 gap-3 sm:grid-cols-3 lg:grid-cols-4">
        {BUILDING_TYPE_ORDER.map((type) => {
          const selected = type === selectedType;
          const recommended = type === recommendedType && !selected;
          return (
            <button
              key={type}
              type="button"
              aria-pressed={selected}
              data-building-type={type}
              onClick={() => onSelect(type)}
              className={`relative flex flex-col items-center gap-1 rounded-xl border-2 p-3 text-center transition-colors ${
                selected
                  ? 'border-indigo-500 bg-indigo-50 dark:bg-indigo-950/40'
                  : 'border-gray-200 bg-white hover:border-indigo-300 dark:border-gray-700 dark:bg-gray-800'
              }`}
            >
              {selected && (
                <span
                  aria-hidden="true"
                  data-testid="selected-check"
                  className="absolute right-2 top-2 flex h-5 w-5 items-center justify-center rounded-full bg-indigo-500 text-xs text-white"
                >
                  ✓
                </span>
              )}
              {recommended && (
                <span className="absolute left-2 top-2 rounded-full bg-green-100 px-2 py-0.5 text-[10px] font-semibold text-green-800 dark:bg-green-900 dark:text-green-200">
                  Recommended
                </span>
              )}
              <BuildingTypeDrawing type={type} />
              <span className="text-sm font-semibold text-gray-900 dark:text-gray-100">{getBuildingTypeDisplayName(type)}</span>
              <span className="text-xs text-gray-500 dark:text-gray-400">{getBuildingTypeDescription(type)}</span>
            </button>
          );
        })}
      </div>
    </div>
  );
}
